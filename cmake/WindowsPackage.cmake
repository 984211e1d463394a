# SPDX-License-Identifier: MIT
# The Windows packages, from the same install rules: a portable zip and an NSIS installer
# (cpack -G ZIP, cpack -G NSIS). Beside the programs: the DLLs they load, found by CMake from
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

set(PROGRAMS_FILES "")
foreach(program IN LISTS PROGRAMS)
    list(APPEND PROGRAMS_FILES $<TARGET_FILE:${program}>)
endforeach()
# Every DLL the programs and plugins import that is found in those folders; the rest are
# Windows' own.
install(CODE "
set(CMAKE_GET_RUNTIME_DEPENDENCIES_PLATFORM windows+pe)
set(CMAKE_GET_RUNTIME_DEPENDENCIES_TOOL objdump)
set(CMAKE_GET_RUNTIME_DEPENDENCIES_COMMAND ${CMAKE_OBJDUMP})
file(GET_RUNTIME_DEPENDENCIES
    EXECUTABLES ${PROGRAMS_FILES}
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

set(CPACK_VECTOR_GEOMETRY_PLATFORM "windows-x64") # in the packages' names (CPackProjectConfig.cmake)
set(CPACK_GENERATOR "ZIP")
# The NSIS commands below reach the installer's script as written, quotes and backslashes too.
set(CPACK_VERBATIM_VARIABLES ON)

# The installer (cpack -G NSIS; Debian's NSIS makes a 32-bit one): for every user, under the
# 64-bit Program Files, its entries in the 64-bit registry view; Start-menu entries named as the
# programs' launchers are, and an uninstaller. Its own NSIS code, texts and version resource are
# in windows/installer.nsh; what that reads from the project's files is defined here.
set(CPACK_PACKAGE_INSTALL_DIRECTORY "vector-geometry")
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY "vector-geometry")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_MANIFEST_DPI_AWARE ON)
set(uninstall_key "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\${CPACK_PACKAGE_INSTALL_REGISTRY_KEY}")

list(GET PROGRAMS 0 first_program) # whose icon the installer shows, whose homepage it names
file(READ ${PROJECT_SOURCE_DIR}/data/${PROGRAM_${first_program}_APP_ID}.metainfo.xml metainfo)
string(REGEX MATCH "<url type=\"homepage\">([^<]*)</url>" _ "${metainfo}")
set(CPACK_NSIS_URL_INFO_ABOUT ${CMAKE_MATCH_1})
# For each program: its Start-menu entry, named in English and Czech as its launcher is
# (AppStream <name>), made and deleted; and the check that it is not open. The macros
# PROGRAM_LINKS (the names' LangStrings) and FIND_OPEN_PROGRAM are used in installer.nsh.
set(program_links "")
set(create_links "")
set(delete_links "")
set(program_checks "")
foreach(program IN LISTS PROGRAMS)
    file(READ ${PROJECT_SOURCE_DIR}/data/${PROGRAM_${program}_APP_ID}.metainfo.xml metainfo)
    string(REGEX MATCH "<name>([^<]*)</name>" _ "${metainfo}")
    set(link_en ${CMAKE_MATCH_1})
    string(REGEX MATCH "<name xml:lang=\"cs\">([^<]*)</name>" _ "${metainfo}")
    set(link_cs ${CMAKE_MATCH_1})
    string(APPEND program_links "  LangString ${program}Link \${LANG_ENGLISH} \"${link_en}\"\n"
        "  LangString ${program}Link \${LANG_CZECH} \"${link_cs}\"\n")
    string(APPEND create_links "  CreateShortCut \"$SMPROGRAMS\\$STARTMENU_FOLDER\\$(${program}Link).lnk\" "
        "\"$INSTDIR\\${program}.exe\"\n")
    foreach(link IN ITEMS "${link_en}" "${link_cs}")
        string(APPEND delete_links "  Delete \"$SMPROGRAMS\\$MUI_TEMP\\${link}.lnk\"\n")
    endforeach()
    string(APPEND program_checks "  \${If} $1 == \"\"\n    StrCpy $R2 ${program}\n"
        "    Call \${UN}ProgramOpen\n  \${EndIf}\n")
endforeach()

# No file times in the installer (NSIS keeps each file's by default): those of the build, and
# of the files CPack writes for NSIS, would make each installer's bytes different.
string(CONFIGURE [[
Unicode true
SetDateSave off
!include FileFunc.nsh
!define REGISTRY_KEY "@CPACK_PACKAGE_INSTALL_REGISTRY_KEY@"
!define STARTMENU_KEY "Software\@CPACK_PACKAGE_VENDOR@\@CPACK_PACKAGE_INSTALL_REGISTRY_KEY@"
!define COPYRIGHT "@WINDOWS_COPYRIGHT@"
!define COMPANY_CS "@WINDOWS_COMPANY_CS@"
!define COMPANY_EN "@WINDOWS_COMPANY_EN@"
!macro PROGRAM_LINKS
@program_links@!macroend
!macro FIND_OPEN_PROGRAM UN
  StrCpy $1 ""
@program_checks@!macroend
]] CPACK_NSIS_DEFINES @ONLY)
# Programs open, or an installation to replace: before any folder is made (ReplacePrevious).
set(CPACK_NSIS_EXTRA_PREINSTALL_COMMANDS "Call ReplacePrevious")
set(CPACK_NSIS_CREATE_ICONS_EXTRA "${create_links}")
# The uninstall entry as Windows documents it; the size Settings > Apps shows, in KiB: what was
# installed, the uninstaller included.
string(CONFIGURE [[
  WriteRegStr SHCTX "@uninstall_key@" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegStr SHCTX "@uninstall_key@" "InstallLocation" "$INSTDIR"
  WriteRegDWORD SHCTX "@uninstall_key@" "NoModify" 1
  WriteRegDWORD SHCTX "@uninstall_key@" "NoRepair" 1
  WriteRegStr SHCTX "${STARTMENU_KEY}" "Created folder" $CREATED_FOLDER
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD SHCTX "@uninstall_key@" "EstimatedSize" $0
]] CPACK_NSIS_EXTRA_INSTALL_COMMANDS @ONLY)
# Before CPack's uninstaller touches anything: no program open, and the Start-menu folder's name
# as the installation recorded it (CPack's section read it in the other registry view), and the
# folders it made.
string(CONFIGURE [[
  SetRegView 64
  StrCpy $R0 $INSTDIR
  Call un.ProgramsClosed
  ReadRegStr $START_MENU SHCTX "@uninstall_key@" "StartMenu"
  ReadRegStr $CREATED_FOLDER SHCTX "${STARTMENU_KEY}" "Created folder"
]] CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS @ONLY)
# Run for the default folder's name and again for the recorded one: the entries in either
# language, whoever uninstalls. By then CPack's uninstaller has removed the installation folder,
# but not the folders made for it, and the key that records it, but not the publisher's key
# above it, which only that one had.
string(CONFIGURE [[
@delete_links@  Delete "$SMPROGRAMS\$MUI_TEMP\${UNINSTALL_LINK_EN}.lnk"
  Delete "$SMPROGRAMS\$MUI_TEMP\${UNINSTALL_LINK_CS}.lnk"
  DeleteRegKey /ifempty SHCTX "Software\@CPACK_PACKAGE_VENDOR@"
  StrCpy $R0 $INSTDIR
  Call un.RemoveCreatedFolders
]] CPACK_NSIS_DELETE_ICONS_EXTRA @ONLY)
# The name shown on the pages and given to the Start-menu folder: the user's language's.
set(CPACK_NSIS_PACKAGE_NAME "$(ProductName)")
set(CPACK_NSIS_INSTALLED_ICON_NAME "${first_program}.exe")
set(installer_icon ${PROJECT_BINARY_DIR}/${PROGRAM_${first_program}_DIR}/${PROGRAM_${first_program}_ID}.ico)
set(CPACK_NSIS_MUI_ICON ${installer_icon})
set(CPACK_NSIS_MUI_UNIICON ${installer_icon})

# CMake 3.25's NSIS template asks about an installation in use in the 32-bit registry view, in
# English, and runs its uninstaller before any page; names the uninstaller's Start-menu entry
# "Uninstall"; makes the installation's folder before the project's first command; and offers 64
# languages. No CPack variable reaches those places (.onInit has no hook at all), so the
# installer's template is CPack's own with these few changes, found first on CPACK_MODULE_PATH;
# a CMake whose template differs stops here, naming the change it could not make.
file(READ ${CMAKE_ROOT}/Modules/Internal/CPack/NSIS.template.in template)
set(patches
    # English and Czech, as the programs; then this project's part, which needs their tables.
    "(  !insertmacro MUI_LANGUAGE \"English\"[^\n]*\n)(  !insertmacro MUI_LANGUAGE \"[A-Za-z]+\"\n)+"
    "\\1  !insertmacro MUI_LANGUAGE \"Czech\"\n  !include \"${CMAKE_CURRENT_LIST_DIR}/windows/installer.nsh\"\n"
    # The installation in use, once .onInit has settled the folder.
    "(  noOptionsPage:\n)FunctionEnd" "\\1  Call PreviousInstallation\nFunctionEnd"
    # The project's commands before the installation's folder is made.
    "(  SetOutPath \"\\$INSTDIR\"\n)(  @CPACK_NSIS_EXTRA_PREINSTALL_COMMANDS@\n)" "\\2\\1"
    # The uninstaller's Start-menu entry in the user's language.
    "\\\\Uninstall\\.lnk\" \"" "\\\\$(UninstallLink).lnk\" \""
    # An English line among the details, for every value of the uninstall entry.
    "    DetailPrint \"Set install registry entry: [^\n]*\n" "")
set(nsis_template ${PROJECT_BINARY_DIR}/nsis-template/NSIS.template.in)
while(patches)
    list(POP_FRONT patches pattern replacement)
    string(REGEX REPLACE "${pattern}" "${replacement}" patched "${template}")
    if(patched STREQUAL template)
        message(FATAL_ERROR "${CMAKE_ROOT}/Modules/Internal/CPack/NSIS.template.in: no "
            "'${pattern}' in it; ${CMAKE_CURRENT_LIST_FILE} knows CMake 3.25's template.")
    endif()
    set(template "${patched}")
endwhile()
file(WRITE ${nsis_template} "${template}")
set(CPACK_MODULE_PATH ${CMAKE_MODULE_PATH} ${PROJECT_BINARY_DIR}/nsis-template)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE) # the installer's licence page
set(CPACK_STRIP_FILES ON)
set(CPACK_VECTOR_GEOMETRY_DATE "${PACKAGE_DATE}")
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/CPackProjectConfig.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/windows/zip-order.cmake)
include(CPack)
