# SPDX-License-Identifier: MIT
# What a program needs on Windows beyond its code: the GUI subsystem (no console window), and a
# resource with its icon (drawn from the committed PNGs), its version, its description in
# Czech and English taken from its AppStream summaries, the copyright line of LICENSE, and its
# application manifest (cmake/windows/program.manifest).
find_program(ICOTOOL icotool)
if(NOT ICOTOOL)
    message(FATAL_ERROR "icotool is missing: install the Debian package icoutils, or run "
        "scripts/setup windows.")
endif()

# Where the DLLs come from: the cross-built Qt, GMP and MPFR, and the compiler's run time.
set(WINDOWS_DLL_DIRS ${WINDOWS_DEPS_PREFIX}/bin)
foreach(dll libstdc++-6.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
        OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
    get_filename_component(dir ${path} DIRECTORY)
    list(APPEND WINDOWS_DLL_DIRS ${dir})
endforeach()

# Who makes the programs, in Czech and English, and the copyright line of LICENSE: what the
# programs' version resources and the installer's show.
set(WINDOWS_COMPANY_CS "Přispěvatelé vector-geometry")
set(WINDOWS_COMPANY_EN "The vector-geometry contributors")
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE WINDOWS_COPYRIGHT REGEX "^Copyright " LIMIT_COUNT 1)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/LICENSE)

# No link time in the PE header of what is linked here: the same source, the same bytes.
add_link_options(LINKER:--no-insert-timestamp)

# windows_program(<Program> <id> <app id>)
function(windows_program program id app_id)
    set(data ${PROJECT_SOURCE_DIR}/data)
    set(PROGRAM ${program})
    set(ICON ${CMAKE_CURRENT_BINARY_DIR}/${id}.ico)
    set(MANIFEST ${PROJECT_SOURCE_DIR}/cmake/windows/program.manifest)
    # 256 px stored as PNG, as Windows Vista and later read it; the small sizes as bitmaps.
    set(bitmaps "")
    foreach(size 16 24 32 48 64 128)
        list(APPEND bitmaps ${data}/icons/${size}x${size}/${id}.png)
    endforeach()
    add_custom_command(OUTPUT ${ICON}
        COMMAND ${ICOTOOL} -c -o ${ICON} ${bitmaps} -r ${data}/icons/256x256/${id}.png
        DEPENDS ${bitmaps} ${data}/icons/256x256/${id}.png VERBATIM)

    file(READ ${data}/${app_id}.metainfo.xml metainfo)
    string(REGEX MATCH "<summary>([^<]*)</summary>" _ "${metainfo}")
    set(TITLE_EN ${CMAKE_MATCH_1})
    string(REGEX MATCH "<summary xml:lang=\"cs\">([^<]*)</summary>" _ "${metainfo}")
    set(TITLE_CS ${CMAKE_MATCH_1})
    set(rc ${CMAKE_CURRENT_BINARY_DIR}/${id}.rc)
    configure_file(${PROJECT_SOURCE_DIR}/cmake/windows/program.rc.in ${rc} @ONLY)
    set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS "${ICON};${MANIFEST}"
        COMPILE_OPTIONS --codepage=65001)
    target_sources(${program} PRIVATE ${rc})
    set_target_properties(${program} PROPERTIES WIN32_EXECUTABLE ON)
endfunction()
