# SPDX-License-Identifier: MIT
# Run by cpack after it has made a package (CPACK_POST_BUILD_SCRIPTS): the zip is written anew
# with its files in the order of their names. CPack adds them in the order the build machine's
# file system lists them, which differs from one machine to the next.
if(NOT CPACK_GENERATOR STREQUAL "ZIP")
    return()
endif()
get_filename_component(top ${CPACK_TEMPORARY_DIRECTORY} DIRECTORY)
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${top} ${CPACK_TEMPORARY_DIRECTORY}/*)
list(SORT files)
list(JOIN files "\n" list)
file(WRITE ${top}/zip-files.txt "${list}\n")
foreach(zip IN LISTS CPACK_PACKAGE_FILES)
    file(REMOVE ${zip})
    # No --mtime: with SOURCE_DATE_EPOCH set, CMake gives every entry that date for all its times
    # (--mtime would leave the access and change times, which the zip's extra fields record).
    execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${zip} --format=zip
        --files-from=${top}/zip-files.txt
        WORKING_DIRECTORY ${top} COMMAND_ERROR_IS_FATAL ANY)
endforeach()
