# SPDX-License-Identifier: MIT
# MPFR and GMP through pkg-config: the imported target PkgConfig::MPFR (mpfr and gmp, for the
# solver).
find_package(PkgConfig QUIET)
if(PKG_CONFIG_FOUND)
    pkg_check_modules(MPFR QUIET IMPORTED_TARGET GLOBAL mpfr gmp)
endif()
include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(MPFR REQUIRED_VARS MPFR_LINK_LIBRARIES)
