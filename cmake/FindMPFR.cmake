# SPDX-License-Identifier: MIT
# MPFR and GMP, with GMP's C++ interface, through pkg-config: the imported targets
# PkgConfig::MPFR (mpfr and gmp, for the solver) and PkgConfig::GMPXX (the tests' rationals).
find_package(PkgConfig QUIET)
if(PKG_CONFIG_FOUND)
    pkg_check_modules(MPFR QUIET IMPORTED_TARGET GLOBAL mpfr gmp)
    pkg_check_modules(GMPXX QUIET IMPORTED_TARGET GLOBAL gmpxx)
endif()
include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(MPFR REQUIRED_VARS MPFR_LINK_LIBRARIES GMPXX_LINK_LIBRARIES)
