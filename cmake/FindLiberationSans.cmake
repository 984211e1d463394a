# SPDX-License-Identifier: MIT
# The Liberation Sans face the windows are laid out for: LiberationSans_FILE, LiberationSans_FOUND.
find_file(LiberationSans_FILE LiberationSans-Regular.ttf
    PATHS /usr/share/fonts/truetype PATH_SUFFIXES liberation2 liberation NO_DEFAULT_PATH)
include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(LiberationSans REQUIRED_VARS LiberationSans_FILE)
