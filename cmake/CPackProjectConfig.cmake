# SPDX-License-Identifier: MIT
# Read by cpack: the package's dates are the build's (ProjectPackage.cmake), unless
# SOURCE_DATE_EPOCH is set.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH} AND CPACK_VECTOR_GEOMETRY_DATE)
    set(ENV{SOURCE_DATE_EPOCH} "${CPACK_VECTOR_GEOMETRY_DATE}")
endif()
