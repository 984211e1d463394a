# SPDX-License-Identifier: MIT
# The Windows packages, from the same install rules: a portable zip and an NSIS installer
# (cpack -G ZIP, cpack -G NSIS). Beside the two programs: the DLLs they load, found by CMake from
# their imports (Qt's, GMP's, MPFR's, MinGW-w64's run time), the Qt plugins loaded at run time
# and what those import, qt.conf, Qt's Czech texts, the face that stands in for the
# definitions' own and every licence.

set(qt_czech /usr/share/qt6/translations/qtbase_cs.qm)
if(NOT EXISTS ${qt_czech})
    message(FATAL_ERROR "Qt's Czech texts (${qt_czech}) are missing: install the Debian package "
        "qt6-translations-l10n, or run scripts/setup windows.")
endif()

set(dll_dirs ${WINDOWS_DLL_DIRS})
# CMake looks an import up by its lower-case name (Qt6Core.dll as qt6core.dll), which this file
# system tells apart: each DLL is also reached under that name here.
set(dll_names ${PROJECT_BINARY_DIR}/dll-names)
file(MAKE_DIRECTORY ${dll_names})
foreach(dir IN LISTS dll_dirs)
    file(GLOB dlls ${dir}/*.dll)
    foreach(dll IN LISTS dlls)
        get_filename_component(name ${dll} NAME)
        string(TOLOWER ${name} lower)
        if(NOT lower STREQUAL name)
            file(CREATE_LINK ${dll} ${dll_names}/${lower} SYMBOLIC)
        endif()
    endforeach()
endforeach()

# No image format plugin: the windows' icons are PNGs compiled in, which Qt reads itself, and
# nothing opens an .ico at run time.
set(plugins
    platforms Qt6::QWindowsIntegrationPlugin
    styles Qt6::QWindowsVistaStylePlugin)
set(plugin_files "")
while(plugins)
    list(POP_FRONT plugins folder target)
    install(FILES $<TARGET_FILE:${target}> DESTINATION plugins/${folder})
    # Stripped as the DLLs are, which also puts the package's date in place of Qt's link time.
    install(CODE "if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND ${CMAKE_STRIP} --strip-unneeded
        \${CMAKE_INSTALL_PREFIX}/plugins/${folder}/$<TARGET_FILE_NAME:${target}>
        COMMAND_ERROR_IS_FATAL ANY)
endif()")
    list(APPEND plugin_files $<TARGET_FILE:${target}>)
endwhile()

# Every DLL the programs and plugins import that is found in those folders; the rest are
# Windows' own.
install(CODE "
set(CMAKE_GET_RUNTIME_DEPENDENCIES_PLATFORM windows+pe)
set(CMAKE_GET_RUNTIME_DEPENDENCIES_TOOL objdump)
set(CMAKE_GET_RUNTIME_DEPENDENCIES_COMMAND ${CMAKE_OBJDUMP})
file(GET_RUNTIME_DEPENDENCIES
    EXECUTABLES $<TARGET_FILE:Sferon> $<TARGET_FILE:Vektum>
    MODULES ${plugin_files}
    DIRECTORIES ${dll_names} ${dll_dirs}
    PRE_EXCLUDE_REGEXES [[^api-ms-]] [[^ext-ms-]]
    RESOLVED_DEPENDENCIES_VAR dlls
    UNRESOLVED_DEPENDENCIES_VAR windows_own)
foreach(dll IN LISTS dlls)
    file(REAL_PATH \${dll} dll)
    file(INSTALL \${dll} DESTINATION \${CMAKE_INSTALL_PREFIX})
    get_filename_component(name \${dll} NAME)
    if(CMAKE_INSTALL_DO_STRIP)
        execute_process(COMMAND ${CMAKE_STRIP} --strip-unneeded
            \${CMAKE_INSTALL_PREFIX}/\${name} COMMAND_ERROR_IS_FATAL ANY)
    endif()
endforeach()
")

file(WRITE ${PROJECT_BINARY_DIR}/qt.conf "[Paths]\nPrefix = .\nPlugins = plugins\nTranslations = translations\n")
install(FILES ${PROJECT_BINARY_DIR}/qt.conf DESTINATION .)
install(FILES ${qt_czech} DESTINATION translations)
install(FILES ${LiberationSans_FILE} DESTINATION fonts)
# The face beside the programs and tests of the build tree too (vcl/forms/fonts.cpp).
file(COPY ${LiberationSans_FILE} DESTINATION ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/fonts)

install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION licenses RENAME vector-geometry-LICENSE.txt)
install(DIRECTORY ${WINDOWS_DEPS_PREFIX}/licenses/ DESTINATION licenses)
install(FILES /usr/share/doc/fonts-liberation2/copyright DESTINATION licenses
    RENAME LiberationSans-copyright.txt)
install(FILES /usr/share/doc/gcc-mingw-w64-base/copyright DESTINATION licenses
    RENAME MinGW-w64-GCC-copyright.txt)
install(FILES /usr/share/doc/mingw-w64-common/copyright DESTINATION licenses
    RENAME MinGW-w64-copyright.txt)

set(CPACK_PACKAGE_NAME "vector-geometry")
set(CPACK_PACKAGE_VENDOR "the vector-geometry contributors")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "line-sphere intersections (Sferon) and a vector sum (Vektum)")
set(CPACK_VECTOR_GEOMETRY_PLATFORM "windows-x64") # in the packages' names (CPackProjectConfig.cmake)
set(CPACK_GENERATOR "ZIP")
# The NSIS commands below reach the installer's script as written, quotes and backslashes too.
set(CPACK_VERBATIM_VARIABLES ON)

# The installer (cpack -G NSIS; Debian's NSIS makes a 32-bit one): for every user, under the
# 64-bit Program Files, its entries in the 64-bit registry view; Start-menu entries with the
# windows' Czech titles, and an uninstaller.
set(CPACK_PACKAGE_INSTALL_DIRECTORY "vector-geometry")
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY "vector-geometry")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
# No file times in the installer (NSIS keeps each file's by default): those of the build, and
# of the files CPack writes for NSIS, would make each installer's bytes different.
set(CPACK_NSIS_DEFINES "Unicode true\nSetDateSave off\n!include FileFunc.nsh")
set(CPACK_NSIS_EXTRA_PREINSTALL_COMMANDS "SetRegView 64")
# The size Settings > Apps shows, in KiB: what was installed, the uninstaller included.
string(CONFIGURE [[
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD SHCTX "Software\Microsoft\Windows\CurrentVersion\Uninstall\@CPACK_PACKAGE_INSTALL_REGISTRY_KEY@" "EstimatedSize" $0
]] CPACK_NSIS_EXTRA_INSTALL_COMMANDS @ONLY)
# CPack's uninstaller removes the key that records the installation folder, but not the
# publisher's key above it, which only that one had.
string(CONFIGURE [[
  SetRegView 64
  DeleteRegKey SHCTX "Software\@CPACK_PACKAGE_VENDOR@\@CPACK_PACKAGE_INSTALL_REGISTRY_KEY@"
  DeleteRegKey /ifempty SHCTX "Software\@CPACK_PACKAGE_VENDOR@"
]] CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS @ONLY)
set(CPACK_NSIS_PACKAGE_NAME "Sferon a Vektum")
set(CPACK_NSIS_INSTALLED_ICON_NAME "Sferon.exe")
set(CPACK_NSIS_MUI_ICON ${PROJECT_BINARY_DIR}/intersection/sferon.ico)
set(CPACK_NSIS_MUI_UNIICON ${PROJECT_BINARY_DIR}/intersection/sferon.ico)
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
# The programs are at the top of the installation, not in CPack's default bin\.
set(CPACK_NSIS_EXECUTABLES_DIRECTORY ".")
set(CPACK_PACKAGE_EXECUTABLES
    Sferon "Průsečíky přímky s kulovou plochou"
    Vektum "Součet vektorů")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE) # the installer's licence page
set(CPACK_STRIP_FILES ON)
set(CPACK_VECTOR_GEOMETRY_DATE "${PACKAGE_DATE}")
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/CPackProjectConfig.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/windows/zip-order.cmake)
include(CPack)
