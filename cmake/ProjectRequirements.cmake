# SPDX-License-Identifier: MIT
# What the build needs beyond the compiler, each named with the Debian package that brings it;
# configure stops with that list before anything needs what is missing. What only the tests
# need is looked for only when they are built (BUILD_TESTING, from CTest).
include(FeatureSummary)

find_package(Qt6 6.4 COMPONENTS Core Widgets Test)
set_package_properties(Qt6 PROPERTIES TYPE REQUIRED
    DESCRIPTION "Qt 6 Widgets, Test, moc and uic (Debian package qt6-base-dev)"
    PURPOSE "The windows and their tests")
# The windows are laid out for Liberation Sans; their tests measure it.
find_package(LiberationSans)
set_package_properties(LiberationSans PROPERTIES TYPE REQUIRED
    DESCRIPTION "The Liberation Sans face (Debian package fonts-liberation2)"
    PURPOSE "The face the windows' texts are laid out for")
find_package(PkgConfig)
set_package_properties(PkgConfig PROPERTIES TYPE REQUIRED
    DESCRIPTION "pkg-config (Debian package pkg-config)"
    PURPOSE "Finds GMP and MPFR")
find_package(MPFR)
set_package_properties(MPFR PROPERTIES TYPE REQUIRED
    DESCRIPTION "GMP and MPFR (Debian packages libgmp-dev and libmpfr-dev)"
    PURPOSE "The solver's exact integers and correct rounding")
if(BUILD_TESTING)
    find_package(GMPXX)
    set_package_properties(GMPXX PROPERTIES TYPE REQUIRED
        DESCRIPTION "GMP's C++ interface (Debian package libgmp-dev)"
        PURPOSE "The tests' exact rationals")
endif()

feature_summary(WHAT REQUIRED_PACKAGES_NOT_FOUND FATAL_ON_MISSING_REQUIRED_PACKAGES QUIET_ON_EMPTY
    DESCRIPTION "Missing, install the Debian packages named (or run scripts/setup):")
