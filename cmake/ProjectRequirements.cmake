# SPDX-License-Identifier: MIT
# What the build needs beyond the compiler and Qt's development files, checked at configure
# time so that a missing piece is named with the Debian package that brings it.

function(require_file description package)
    cmake_parse_arguments(R "" "" "PATHS" ${ARGN})
    foreach(path IN LISTS R_PATHS)
        if(EXISTS ${path})
            return()
        endif()
    endforeach()
    list(JOIN R_PATHS " or " where)
    message(FATAL_ERROR "${description} is missing (${where}): install the Debian package "
        "${package} (apt-get install ${package}), or run scripts/setup.")
endfunction()

# The windows are laid out for Liberation Sans; their tests measure it.
require_file("The Liberation Sans face" fonts-liberation2
    PATHS /usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf
          /usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf)
