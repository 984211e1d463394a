#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Usage: tst_installer.sh <build dir> <zip_check plugin>
# Makes the NSIS installer (cpack -G NSIS), installs it silently into a fresh Wine prefix, starts
# both programs from where it put them, uninstalls it silently and checks that nothing is left:
# the folder under Program Files, the Start-menu entries, the uninstall entry in the 64-bit
# registry view. Debian's NSIS makes 32-bit installers, so this needs wine32 (scripts/setup
# windows-installer).
set -euo pipefail
build=$1 plugin=$2
work=$(mktemp -d "$build/installer-test.XXXXXX")
trap 'wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

"${CPACK:-cpack}" -G NSIS --config "$build/CPackConfig.cmake" -B "$work/package" >/dev/null
installer=$(ls "$work"/package/*.exe)
echo "installer: $(basename "$installer"), $(stat -c %s "$installer") bytes"

# Wine writes Windows file names in the locale's encoding: the Czech Start-menu entries need a
# UTF-8 one, whatever the caller has set.
export LC_ALL=C.UTF-8
export WINEPREFIX=$work/wine WINEARCH=win64 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=d"
unset WINEPATH
wineboot -i >/dev/null 2>&1
wineserver -w
drive=$WINEPREFIX/drive_c
folder="$drive/Program Files/vector-geometry"
menu="$drive/ProgramData/Microsoft/Windows/Start Menu/Programs/Sferon a Vektum"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\vector-geometry'

wine "$installer" /S
wineserver -w
[[ -f $folder/Sferon.exe && -f $folder/Vektum.exe ]] || fail "nothing installed in $folder"
[[ -f $folder/Uninstall.exe ]] || fail "no uninstaller"
for entry in "Průsečíky přímky s kulovou plochou" "Součet vektorů" Uninstall; do
    [[ -f "$menu/$entry.lnk" ]] || fail "no Start-menu entry \"$entry\" ($(ls "$menu" 2>&1))"
done
wine reg query "$key" /reg:64 >/dev/null 2>&1 || fail "no uninstall entry in the 64-bit view"
echo "installed: $(ls "$folder" | wc -l) entries in Program Files, Start menu: $(ls "$menu" | tr '\n' ';')"

mkdir -p "$drive/zip-check/generic"
cp "$plugin" "$drive/zip-check/generic/"
# Wine hands no QT_ variable of ours to a Windows process: the prefix's user environment does.
wine reg add 'HKCU\Environment' /v QT_PLUGIN_PATH /d 'C:\zip-check' /f >/dev/null 2>&1
wine reg add 'HKCU\Environment' /v QT_QPA_GENERIC_PLUGINS /d zip_check /f >/dev/null 2>&1
wineserver -w
for program in Sferon Vektum; do
    rm -f "$drive/shown.txt"
    ZIP_CHECK_OUT='C:\shown.txt' timeout 120 wine explorer /desktop=installed,1280x1024 \
        "C:\\Program Files\\vector-geometry\\$program.exe" || true
    [[ -f $drive/shown.txt ]] || fail "$program did not start from the installation"
    echo "$program installed shows: $(tr '\n' '|' <"$drive/shown.txt")"
done

wine "$folder/Uninstall.exe" /S
wineserver -w
sleep 2 # the uninstaller runs on from a copy of itself
wineserver -w
[[ ! -e $folder ]] || fail "left behind: $(find "$folder")"
[[ ! -e $menu ]] || fail "Start-menu entries left: $(ls "$menu")"
! wine reg query "$key" /reg:64 >/dev/null 2>&1 || fail "the uninstall entry is left"
echo "uninstalled: nothing left"
echo "1 passed, 0 failed"
