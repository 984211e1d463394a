# SPDX-License-Identifier: MIT
# What the build needs beyond the compiler and Qt's development files, checked at configure
# time so that a missing piece is named with the Debian package that brings it.

# require_file(<description> <package> [VARIABLE <var>] PATHS <path>...): <var> is the first
# path that exists.
function(require_file description package)
    cmake_parse_arguments(R "" "VARIABLE" "PATHS" ${ARGN})
    foreach(path IN LISTS R_PATHS)
        if(EXISTS ${path})
            if(R_VARIABLE)
                set(${R_VARIABLE} ${path} PARENT_SCOPE)
            endif()
            return()
        endif()
    endforeach()
    list(JOIN R_PATHS " or " where)
    message(FATAL_ERROR "${description} is missing (${where}): install the Debian package "
        "${package} (apt-get install ${package}), or run scripts/setup.")
endfunction()

# The windows are laid out for Liberation Sans; their tests measure it.
require_file("The Liberation Sans face" fonts-liberation2 VARIABLE STAND_IN_FACE_FILE
    PATHS /usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf
          /usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf)
