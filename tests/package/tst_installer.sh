#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Usage: tst_installer.sh <build dir> <zip_check plugin>
# Makes the NSIS installer (cpack -G NSIS) twice and checks that both are the same bytes; reads
# the licence page's text from the installer's header; installs it silently into a fresh Wine
# prefix, starts both programs through their Start-menu shortcuts (ShellExecute of the .lnk, as
# a click in the Start menu does) and checks their window captions; checks the uninstall entry's
# estimated size against the installed folder; uninstalls it silently and checks that nothing of
# ours is left in the file system or the registry. Debian's NSIS makes 32-bit installers, so
# this needs wine32 (scripts/setup windows-installer).
set -euo pipefail
build=$1 plugin=$2
work=$(mktemp -d "$build/installer-test.XXXXXX")
trap 'wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# Built twice from the same tree: the same bytes (no file times of the build in it).
for run in 1 2; do
    "${CPACK:-cpack}" -G NSIS --config "$build/CPackConfig.cmake" -B "$work/package$run" >/dev/null
done
installer=$(ls "$work"/package1/*.exe)
second=$(ls "$work"/package2/*.exe)
cmp -s "$installer" "$second" ||
    fail "two installers from the same build differ: $(sha256sum "$installer" "$second")"
echo "installer: $(basename "$installer"), $(stat -c %s "$installer") bytes, built twice:" \
    "sha256 $(sha256sum <"$installer" | cut -c1-64) both times"

# The installer's header (NSIS's first header, then the header block, LZMA-compressed on its
# own): it holds the licence page's text, as UTF-16 strings.
header_block() {
    local exe=$1 at size
    at=$(LC_ALL=C grep -obUaP '\xef\xbe\xad\xdeNullsoftInst' "$exe" | head -1 | cut -d: -f1)
    [[ -n $at ]] || fail "no NSIS header in $exe"
    at=$((at - 4))
    size=$(($(od -An -tu4 -j $((at + 28)) -N4 "$exe") & 0x7fffffff))
    # An .lzma stream: the 5 property bytes, an unknown length, the data.
    { tail -c +$((at + 33)) "$exe" | head -c 5
        printf '\xff\xff\xff\xff\xff\xff\xff\xff'
        tail -c +$((at + 38)) "$exe" | head -c $((size - 5)); } |
        xz -dc --format=lzma 2>/dev/null || true
}
strings -w -el <(header_block "$installer") >"$work/header.txt"
[[ -s $work/header.txt ]] || fail "the installer's header could not be read"
license=$(dirname "$0")/../../LICENSE
missing=$(grep -v '^\s*$' "$license" | grep -vxFf <(tr -d '\r' <"$work/header.txt" | sed 's/^\s*//') || true)
[[ -z $missing ]] || fail "the licence page lacks these lines of LICENSE:
$missing"
! grep -q 'No license provided' "$work/header.txt" || fail "the licence page is CMake's placeholder"
echo "licence page: LICENSE ($(grep -cv '^\s*$' "$license") lines), beginning" \
    "\"$(head -1 "$license")\" / \"$(sed -n 3p "$license")\""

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
menu_windows='C:\ProgramData\Microsoft\Windows\Start Menu\Programs\Sferon a Vektum'
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\vector-geometry'

mkdir -p "$drive/zip-check/generic"
cp "$plugin" "$drive/zip-check/generic/"
# Wine hands no QT_ variable of ours to a Windows process: the prefix's user environment does.
wine reg add 'HKCU\Environment' /v QT_PLUGIN_PATH /d 'C:\zip-check' /f >/dev/null 2>&1
wine reg add 'HKCU\Environment' /v QT_QPA_GENERIC_PLUGINS /d zip_check /f >/dev/null 2>&1
wineserver -w
# What the prefix holds before the installer runs; after the uninstaller, nothing else may be
# there but what the programs' runs and the test itself leave (shown.txt).
files_now() { (cd "$drive" && find . -path ./windows -prune -o -print | LC_ALL=C sort); }
files_now >"$work/files-before"

wine "$installer" /S
wineserver -w
[[ -f $folder/Sferon.exe && -f $folder/Vektum.exe ]] || fail "nothing installed in $folder"
[[ -f $folder/Uninstall.exe ]] || fail "no uninstaller"
wine reg query "$key" /reg:64 >/dev/null 2>&1 || fail "no uninstall entry in the 64-bit view"
echo "installed: $(ls "$folder" | wc -l) entries in Program Files, Start menu: $(ls "$menu" | tr '\n' ';')"

# Settings > Apps shows EstimatedSize (KiB) as the program's size: about the folder's.
size=$(wine reg query "$key" /v EstimatedSize /reg:64 2>/dev/null | tr -d '\r' |
    sed -n 's/.*EstimatedSize\s\+REG_DWORD\s\+//p' || true)
[[ -n $size ]] || fail "the uninstall entry has no EstimatedSize"
size=$((size))
actual=$(du -sk --apparent-size "$folder" | cut -f1)
((size * 100 >= actual * 98 && size * 100 <= actual * 102)) ||
    fail "EstimatedSize is $size KiB; the installed folder has $actual KiB"
echo "estimated size: $size KiB in the uninstall entry, the installed folder $actual KiB"

# Started as a click in the Start menu starts them: start.exe hands the .lnk to ShellExecuteEx,
# which follows the shortcut to its target.
while IFS='|' read -r entry caption; do
    [[ -f "$menu/$entry.lnk" ]] || fail "no Start-menu entry \"$entry\" ($(ls "$menu" 2>&1))"
    rm -f "$drive/shown.txt"
    out=$(ZIP_CHECK_OUT='C:\shown.txt' timeout 120 wine explorer /desktop=installed,1280x1024 \
        start /wait "$menu_windows\\$entry.lnk" 2>&1) || true
    timeout 60 wineserver -w || true
    [[ -f $drive/shown.txt ]] || fail "the shortcut \"$entry\" started nothing${out:+: $out}"
    shown=$(head -1 "$drive/shown.txt" | tr -d '\r')
    [[ $shown == "$caption" ]] || fail "the shortcut \"$entry\" opened \"$shown\", not \"$caption\""
    echo "Start menu \"$entry.lnk\" opens the window \"$shown\""
done <<'EOF'
Průsečíky přímky s kulovou plochou|Průsečíky přímky s kulovou plochou
Součet vektorů|Součet vektorů
EOF
[[ -f "$menu/Uninstall.lnk" ]] || fail "no Start-menu entry for the uninstaller"

wine "$folder/Uninstall.exe" /S
wineserver -w
sleep 2 # the uninstaller runs on from a copy of itself
wineserver -w
[[ ! -e $folder ]] || fail "left behind: $(find "$folder")"
[[ ! -e $menu ]] || fail "Start-menu entries left: $(ls "$menu")"
# The uninstaller runs from a copy of itself in the user's Temp folder, which it has Windows
# delete at the next restart; the emptied folder stays there (NSIS's way, cleared with Temp).
wineboot -r >/dev/null 2>&1
wineserver -w
left=$(comm -13 "$work/files-before" <(files_now) |
    grep -vxE '\./shown\.txt|\./users/[^/]+/Temp/~nsu[0-9]*\.tmp' || true)
[[ -z $left ]] || fail "left in the file system: $left"
# Any key or value of ours, in either registry view, under the machine's or the user's keys
# (Wine keeps them in these files, written out when its server ends).
ours='vector-geometry|Sferon|Vektum'
left=$(grep -aiE "$ours" "$WINEPREFIX"/system.reg "$WINEPREFIX"/user.reg || true)
[[ -z $left ]] || fail "left in the registry:
$left"
for view in 64 32; do
    ! wine reg query "$key" /reg:$view >/dev/null 2>&1 || fail "the uninstall entry is left"
    ! wine reg query 'HKLM\Software\the vector-geometry contributors' /reg:$view >/dev/null 2>&1 ||
        fail "the publisher's key is left (registry view $view)"
done
wineserver -w
echo "uninstalled: nothing of ours left in the file system or the registry (publisher's key included)"
echo "1 passed, 0 failed"
