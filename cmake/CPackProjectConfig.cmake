# SPDX-License-Identifier: MIT
# Read by cpack for each package it makes. Every name and field that shows the version is
# derived here from CPACK_PACKAGE_VERSION, the project's unless `cpack -D
# CPACK_PACKAGE_VERSION=X.Y.Z` gives another (the Debian generator derives its own). The
# package's dates are the build's (ProjectPackage.cmake) unless SOURCE_DATE_EPOCH is set. A
# Debian package is made only with the tools that find its library dependencies: without them
# CPack would write a package that installs but whose programs cannot start.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH} AND CPACK_VECTOR_GEOMETRY_DATE)
    set(ENV{SOURCE_DATE_EPOCH} "${CPACK_VECTOR_GEOMETRY_DATE}")
endif()
if(CPACK_VECTOR_GEOMETRY_PLATFORM)
    set(CPACK_PACKAGE_FILE_NAME
        "${CPACK_PACKAGE_NAME}-${CPACK_PACKAGE_VERSION}-${CPACK_VECTOR_GEOMETRY_PLATFORM}")
endif()
if(CPACK_GENERATOR STREQUAL "DEB")
    foreach(tool IN ITEMS "dpkg-shlibdeps;dpkg-dev" "file;file")
        list(GET tool 0 program)
        list(GET tool 1 package)
        find_program(found_${program} ${program})
        if(NOT found_${program})
            message(FATAL_ERROR "The Debian package needs ${program}, which is missing: "
                "install the Debian package ${package} as root (apt-get install ${package}), "
                "or run scripts/setup package, which installs it.")
        endif()
    endforeach()
endif()

# The installer shows the version in the uninstall entry's name and its version resource, whose
# numeric form has four parts.
if(CPACK_GENERATOR STREQUAL "NSIS")
    set(CPACK_NSIS_DISPLAY_NAME "$(ProductName) ${CPACK_PACKAGE_VERSION}")
    if(NOT CPACK_PACKAGE_VERSION MATCHES "^([0-9]+)\\.([0-9]+)\\.([0-9]+)$")
        message(FATAL_ERROR "The installer's version resource needs a version X.Y.Z, not "
            "'${CPACK_PACKAGE_VERSION}'.")
    endif()
    string(APPEND CPACK_NSIS_DEFINES "\n!define VI_VERSION \"${CPACK_PACKAGE_VERSION}.0\"")
endif()
