; SPDX-License-Identifier: MIT
; The installer's own part of the NSIS script, included after CPack's languages
; (WindowsPackage.cmake, which also defines what this reads from the project's files): its texts
; in Czech and English, its version resource, the installation it replaces and the programs that
; must be closed first. Every key is in the 64-bit registry view, where a 64-bit program's belongs.

!include LogicLib.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${REGISTRY_KEY}"

; The product's name, which the installer's texts and entries carry.
!define PRODUCT_EN "Sferon and Vektum"
!define PRODUCT_CS "Sferon a Vektum"
LangString ProductName ${LANG_ENGLISH} "${PRODUCT_EN}"
LangString ProductName ${LANG_CZECH} "${PRODUCT_CS}"
; Each program's Start-menu entry: <Program>Link.
!insertmacro PROGRAM_LINKS
!define UNINSTALL_LINK_EN "Uninstall ${PRODUCT_EN}"
!define UNINSTALL_LINK_CS "Odinstalovat ${PRODUCT_CS}"
LangString UninstallLink ${LANG_ENGLISH} "${UNINSTALL_LINK_EN}"
LangString UninstallLink ${LANG_CZECH} "${UNINSTALL_LINK_CS}"
; $R0: the folder, $R1: the version installed there.
LangString AlreadyInstalled ${LANG_ENGLISH} "${PRODUCT_EN} $R1 are already installed in $\"$R0$\".$\r$\n$\r$\nReplace that installation with version ${VERSION}?"
LangString AlreadyInstalled ${LANG_CZECH} "${PRODUCT_CS} $R1 jsou již nainstalovány ve složce „$R0“.$\r$\n$\r$\nNahradit tuto instalaci verzí ${VERSION}?"
; $R0: the folder, $R2: the program.
LangString ProgramOpen ${LANG_ENGLISH} "$R2 is open from $\"$R0$\".$\r$\n$\r$\nClose it and try again. Cancel stops here and changes nothing."
LangString ProgramOpen ${LANG_CZECH} "Program $R2 ze složky „$R0“ je spuštěný.$\r$\n$\r$\nZavřete jej a zkuste to znovu. Storno skončí a nic nezmění."
LangString ReplaceFailed ${LANG_ENGLISH} "The installation in $\"$R0$\" could not be removed."
LangString ReplaceFailed ${LANG_CZECH} "Instalaci ve složce „$R0“ se nepodařilo odebrat."

; What Explorer's Properties › Details and Windows' elevation prompt show, for the installer and
; the uninstaller it writes.
VIProductVersion "${VI_VERSION}"
!macro VERSION_KEYS LANG PRODUCT DESCRIPTION COMPANY
    VIAddVersionKey /LANG=${LANG} ProductName "${PRODUCT}"
    VIAddVersionKey /LANG=${LANG} FileDescription "${DESCRIPTION}"
    VIAddVersionKey /LANG=${LANG} CompanyName "${COMPANY}"
    VIAddVersionKey /LANG=${LANG} LegalCopyright "${COPYRIGHT}"
    VIAddVersionKey /LANG=${LANG} FileVersion "${VERSION}"
    VIAddVersionKey /LANG=${LANG} ProductVersion "${VERSION}"
!macroend
!insertmacro VERSION_KEYS ${LANG_CZECH} "${PRODUCT_CS}" \
    "Instalace a odinstalace programů ${PRODUCT_CS}" "${COMPANY_CS}"
!insertmacro VERSION_KEYS ${LANG_ENGLISH} "${PRODUCT_EN}" \
    "${PRODUCT_EN} setup and uninstall" "${COMPANY_EN}"

; Returns when no program of the folder $R0 is open; otherwise asks the user to close it (Retry),
; and on Cancel, or in a silent run, stops with exit status 2 before anything is changed. A
; running program's file cannot be opened for writing: that is the test, without a plug-in.
!macro PROGRAMS_CLOSED UN
; $1: "open" when the program $R2 of the folder $R0 is open, "" otherwise.
Function ${UN}ProgramOpen
    StrCpy $1 ""
    ${If} ${FileExists} "$R0\$R2.exe"
        ClearErrors
        FileOpen $0 "$R0\$R2.exe" a
        ${If} ${Errors}
            StrCpy $1 open
        ${Else}
            FileClose $0
        ${EndIf}
    ${EndIf}
FunctionEnd

Function ${UN}ProgramsClosed
    ${Do}
        ; $1: "open" when a program is (the first found in $R2), "" when none is.
        !insertmacro FIND_OPEN_PROGRAM "${UN}"
        ${If} $1 == ""
            Return
        ${EndIf}
        ${IfNot} ${Cmd} `MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(ProgramOpen)" /SD IDCANCEL IDRETRY`
            SetErrorLevel 2
            Abort
        ${EndIf}
    ${Loop}
FunctionEnd
!macroend
!insertmacro PROGRAMS_CLOSED ""
!insertmacro PROGRAMS_CLOSED "un."

Var PREVIOUS_DIR ; the installation this run replaces, "" if there is none
Var PREVIOUS_CREATED ; the outermost folder that one made
Var CREATED_FOLDER ; the outermost folder made for $INSTDIR, "" if it was there

; Removes the emptied folder $R0 and those above it up to $CREATED_FOLDER: made by the
; installation, with nothing else in them.
!macro REMOVE_CREATED UN
Function ${UN}RemoveCreatedFolders
    StrLen $1 $CREATED_FOLDER
    StrCpy $2 $R0 $1
    ${If} $CREATED_FOLDER == ""
    ${OrIf} $2 != $CREATED_FOLDER
        Return
    ${EndIf}
    StrCpy $1 $R0
    ${Do}
        RMDir $1
        ${If} $1 == $CREATED_FOLDER
        ${OrIf} ${FileExists} "$1\*.*"
            Return
        ${EndIf}
        ${GetParent} $1 $1
    ${LoopUntil} $1 == ""
FunctionEnd
!macroend
!insertmacro REMOVE_CREATED ""
!insertmacro REMOVE_CREATED "un."

; At the end of .onInit: the installation in use, if any. The folder page offers its folder
; (unless /D= named one), the Start-menu page its folder's name, and the user is asked whether to
; replace it (/S: yes).
Function PreviousInstallation
    SetRegView 64
    ReadRegStr $R0 HKLM "${UNINSTALL_KEY}" "UninstallString"
    ${If} $R0 == ""
        Return
    ${EndIf}
    ; "C:\…\Uninstall.exe" → C:\…
    StrCpy $R0 $R0 -1 1
    ${GetParent} $R0 $R0
    StrCpy $PREVIOUS_DIR $R0
    ReadRegStr $R1 HKLM "${UNINSTALL_KEY}" "DisplayVersion"
    ReadRegStr $PREVIOUS_CREATED HKLM "${STARTMENU_KEY}" "Created folder"
    ${If} $IS_DEFAULT_INSTALLDIR == 1
        StrCpy $INSTDIR $PREVIOUS_DIR
    ${EndIf}
    ${If} $STARTMENU_FOLDER == ""
        ReadRegStr $STARTMENU_FOLDER HKLM "${STARTMENU_KEY}" "Start Menu Folder"
    ${EndIf}
    MessageBox MB_YESNO|MB_ICONQUESTION "$(AlreadyInstalled)" /SD IDYES IDYES +2
        Abort
FunctionEnd

; First in the installation section, before its folder is made: with no program open there,
; the installation in use is removed by its own uninstaller, whether this one goes into the same
; folder or another; which folders this one makes is noted for its uninstaller.
Function ReplacePrevious
    StrCpy $R0 $INSTDIR
    Call ProgramsClosed
    StrCpy $CREATED_FOLDER ""
    ${Do}
        ${If} ${FileExists} "$R0\*.*"
        ${OrIf} $R0 == ""
            ${Break}
        ${EndIf}
        StrCpy $CREATED_FOLDER $R0
        ${GetParent} $R0 $R0
    ${Loop}
    ${If} $PREVIOUS_DIR == ""
        Return
    ${EndIf}
    ${If} $PREVIOUS_DIR == $INSTDIR
        StrCpy $CREATED_FOLDER $PREVIOUS_CREATED
    ${EndIf}
    ${If} $PREVIOUS_DIR != $INSTDIR
        StrCpy $R0 $PREVIOUS_DIR
        Call ProgramsClosed
    ${EndIf}
    StrCpy $R0 $PREVIOUS_DIR
    ClearErrors
    ; In place (_?=), so that it runs to its end before this one goes on.
    ExecWait '"$R0\Uninstall.exe" /S _?=$R0' $0
    ${If} ${Errors}
    ${OrIf} $0 != 0
        MessageBox MB_OK|MB_ICONSTOP "$(ReplaceFailed)" /SD IDOK
        SetErrorLevel 2
        Abort
    ${EndIf}
    Delete "$R0\Uninstall.exe"
    ${If} $PREVIOUS_DIR != $INSTDIR
        Push $CREATED_FOLDER
        StrCpy $CREATED_FOLDER $PREVIOUS_CREATED
        Call RemoveCreatedFolders
        Pop $CREATED_FOLDER
    ${EndIf}
FunctionEnd
