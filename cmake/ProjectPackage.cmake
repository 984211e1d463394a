# SPDX-License-Identifier: MIT
# What a Debian package of the programs needs beyond the programs: the names the desktop knows
# them by, Debian's hardening, stripped binaries, manual pages, the copyright and changelog, and
# the package itself (cpack -G DEB), the same bytes each time it is built from one commit.

set(PACKAGE_MAINTAINER "vector-geometry contributors <vector-geometry@users.noreply.github.com>"
    CACHE STRING "Maintainer field of the Debian package: a name and an address")

# What Debian builds get from dpkg-buildflags. The fuzz preset turns it off; the asan preset
# is a Debug build, which gets no _FORTIFY_SOURCE (it needs the optimiser, and would hide calls
# from the sanitizers).
option(HARDENING "Debian's hardening: fortified functions, stack protector, full RELRO" ON)
if(HARDENING)
    add_compile_options(-fstack-protector-strong
        $<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>)
    if(WIN32)
        add_link_options(-fstack-protector-strong) # MinGW-w64's checks are in libssp
    else()
        add_link_options(LINKER:-z,relro,-z,now)
    endif()
    # Stack-clash and control-flow protection, where the compiler has them for this target.
    include(CheckCXXCompilerFlag)
    set(flags -fstack-clash-protection -fcf-protection)
    if(WIN32)
        # Windows probes its stacks itself (__chkstk); MinGW-w64's GCC 12 fails on it with SEH.
        list(REMOVE_ITEM flags -fstack-clash-protection)
    endif()
    foreach(flag IN LISTS flags)
        string(MAKE_C_IDENTIFIER "HAVE${flag}" have)
        check_cxx_compiler_flag(${flag} ${have})
        if(${have})
            add_compile_options(${flag})
        endif()
    endforeach()
endif()

# Reproducible builds: every date that goes into the programs (the times Qt's resource
# compiler records) and into the packages is the one the source records, the date of the
# changelog's latest entry, as Debian's own packages take it; SOURCE_DATE_EPOCH, where set, wins.
# So the same source gives the same bytes, from a clone or an archive, with git or without.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(PACKAGE_DATE $ENV{SOURCE_DATE_EPOCH})
else()
    file(STRINGS ${PROJECT_SOURCE_DIR}/data/changelog trailer REGEX "^ -- .*>  " LIMIT_COUNT 1)
    string(REGEX REPLACE "^ -- .*>  " "" changelog_date "${trailer}")
    execute_process(COMMAND date -u -d "${changelog_date}" +%s
        OUTPUT_VARIABLE PACKAGE_DATE OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
    if(NOT status EQUAL 0 OR NOT PACKAGE_DATE MATCHES "^[0-9]+$")
        message(FATAL_ERROR "data/changelog: no date in its latest entry's trailer line: '${trailer}'")
    endif()
endif()
if(PACKAGE_DATE)
    set_property(GLOBAL PROPERTY RULE_LAUNCH_CUSTOM
        "${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${PACKAGE_DATE}")
endif()

# Every package's name and summary.
set(CPACK_PACKAGE_NAME "vector-geometry")
set(CPACK_PACKAGE_VENDOR "the vector-geometry contributors")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "line-sphere intersections (Sferon) and a vector sum (Vektum)")
if(WIN32)
    include(WindowsPackage)
    return()
endif()

set(PACKAGE_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/vector-geometry)

# What the manual pages and AppStream data say of the release (data/<Program>.1 and
# data/<app id>.metainfo.xml are configured with them): the package's day, and every entry of
# the changelog, newest first, as an AppStream release.
execute_process(COMMAND date -u -d @${PACKAGE_DATE} +%F OUTPUT_VARIABLE PACKAGE_DAY
    OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
file(STRINGS ${PROJECT_SOURCE_DIR}/data/changelog entries REGEX "^(vector-geometry \\(| -- .*>  )")
set(APPSTREAM_RELEASES "")
foreach(line IN LISTS entries)
    if(line MATCHES "^vector-geometry \\(([^)]+)\\)")
        set(version ${CMAKE_MATCH_1})
    elseif(line MATCHES "^ -- .*>  (.+)$")
        execute_process(COMMAND date -u -d "${CMAKE_MATCH_1}" +%F OUTPUT_VARIABLE day
            OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
        string(APPEND APPSTREAM_RELEASES "    <release version=\"${version}\" date=\"${day}\"/>\n")
    endif()
endforeach()

# <source> compressed as Debian wants it (best compression, no name or time in the header).
function(gzip_for_install target source output)
    add_custom_command(OUTPUT ${output}
        COMMAND sh -c "gzip -9nc \"$1\" > \"$2\"" sh ${source} ${output}
        DEPENDS ${source} VERBATIM)
    add_custom_target(${target} DEPENDS ${output})
endfunction()

gzip_for_install(package_changelog ${PROJECT_SOURCE_DIR}/data/changelog
    ${PROJECT_BINARY_DIR}/changelog.gz)
install(FILES ${PROJECT_SOURCE_DIR}/data/copyright ${PROJECT_BINARY_DIR}/changelog.gz
    DESTINATION ${PACKAGE_DOC_DIR})

# A program's share of the package: its manual page (section 1) and the changelog, built with
# it so that installing after building only the programs works; and `cmake --install --strip`
# (and the package) also drop the notes strip keeps (.comment), as Debian's own packages do.
function(package_program program manual_page)
    get_filename_component(page ${manual_page} NAME)
    gzip_for_install(${program}_manual ${manual_page} ${CMAKE_CURRENT_BINARY_DIR}/${page}.gz)
    add_dependencies(${program} ${program}_manual package_changelog)
    install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    install(CODE "if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:${program}>\"
        COMMAND_ERROR_IS_FATAL ANY)
endif()")
endfunction()

# One Debian package with the programs, built by `cpack -G DEB` from the install rules.
set(CPACK_PACKAGE_CONTACT "${PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION "Two small windows with Czech captions for exercises in
three-dimensional vector geometry: Sferon finds where a line meets a sphere,
Vektum adds two vectors.")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://github.com/vector-geometry/vector-geometry")
set(CPACK_GENERATOR "DEB")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "math")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so dpkg-shlibdeps cannot see them. The X11 platform plugin is part of
# libqt6gui6; the windows are laid out for Liberation Sans. Without the rest they still work:
# on X11 under Wayland, and with Qt's own texts in English.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2 | fonts-liberation")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, qt6-translations-l10n")
# The same date for the package's file times and archive members.
set(CPACK_VECTOR_GEOMETRY_DATE "${PACKAGE_DATE}")
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/CPackProjectConfig.cmake)
include(CPack)
