# SPDX-License-Identifier: MIT
# GMP's C++ interface through pkg-config: the imported target PkgConfig::GMPXX (the tests'
# exact rationals).
find_package(PkgConfig QUIET)
if(PKG_CONFIG_FOUND)
    pkg_check_modules(GMPXX QUIET IMPORTED_TARGET GLOBAL gmpxx)
endif()
include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(GMPXX REQUIRED_VARS GMPXX_LINK_LIBRARIES)
