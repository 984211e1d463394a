#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Usage: tst_zip.sh <build dir> <objdump> <zip_check plugin>
# Makes the zip (cpack -G ZIP), then checks the programs' application manifests, that a second
# zip is the same bytes and no PE file in it has a link time, that every DLL its programs and
# plugins import is in it or is Windows' own, and starts each program from it in a fresh Wine prefix without the Z:
# drive (so nothing of the build machine can be reached) and without Qt on the path; the
# zip_check plugin reports what the window shows after "Výpočet".
set -euo pipefail
build=$1 objdump=$2 plugin=$3
# shellcheck source=../../scripts/lib/programs.sh
source "$(dirname "$0")/../../scripts/lib/programs.sh"
mapfile -t entries < <(programs)
mapfile -t names < <(program_names)
work=$(mktemp -d "$build/zip-test.XXXXXX")
trap 'wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

"${CPACK:-cpack}" -G ZIP --config "$build/CPackConfig.cmake" -B "$work/package" >/dev/null
zip=$(ls "$work"/package/*.zip)
echo "zip: $(basename "$zip"), $(stat -c %s "$zip") bytes"
mkdir "$work/unpacked"
(cd "$work/unpacked" && cmake -E tar xf "$zip")
root=$(ls -d "$work"/unpacked/*/)
root=${root%/}

for f in "${names[@]/%/.exe}" qt.conf plugins/platforms/qwindows.dll \
    plugins/styles/qwindowsvistastyle.dll \
    translations/qtbase_cs.qm fonts/LiberationSans-Regular.ttf \
    licenses/vector-geometry-LICENSE.txt licenses/LiberationSans-copyright.txt; do
    [[ -f $root/$f ]] || fail "$f is not in the zip"
done

# --- Application manifest ---------------------------------------------------------------------
# Each program carries one (resource type 24, id 1): Windows 10 and 11 (one id for both), per-
# monitor DPI awareness v2 as Qt sets it, the UTF-8 ANSI code page (Qt's FreeType engine opens
# the shipped face by its ANSI name), version 6 of the common controls, no elevation.
for program in "${names[@]}"; do
    manifest=$(wrestool -x --raw --type=24 --name=1 "$root/$program.exe" 2>/dev/null | tr -d '\r' || true)
    [[ -n $manifest ]] || fail "$program.exe has no application manifest"
    while IFS='|' read -r what pattern; do
        grep -qF "$pattern" <<<"$manifest" || fail "$program.exe's manifest does not declare $what:
$manifest"
    done <<'EOF'
Windows 10 and 11|<supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"/>
per-monitor DPI awareness v2|<dpiAwareness xmlns="http://schemas.microsoft.com/SMI/2016/WindowsSettings">PerMonitorV2</dpiAwareness>
per-monitor DPI awareness before Windows 10 1607|<dpiAware xmlns="http://schemas.microsoft.com/SMI/2005/WindowsSettings">true/pm</dpiAware>
the UTF-8 code page|<activeCodePage xmlns="http://schemas.microsoft.com/SMI/2019/WindowsSettings">UTF-8</activeCodePage>
common controls v6|name="Microsoft.Windows.Common-Controls" version="6.0.0.0"
no elevation|<requestedExecutionLevel level="asInvoker" uiAccess="false"/>
EOF
    echo "$program.exe manifest: Windows 10/11, PerMonitorV2, UTF-8 code page, common controls 6, asInvoker"
done

# --- The same bytes each time -----------------------------------------------------------------
# A second zip from the same build is the same bytes, its files in the order of their names
# (not the file system's), and no PE file in it carries a link time: each has the package's
# date (strip writes SOURCE_DATE_EPOCH), and the programs as linked have none at all.
"${CPACK:-cpack}" -G ZIP --config "$build/CPackConfig.cmake" -B "$work/package2" >/dev/null
cmp -s "$zip" "$work"/package2/*.zip ||
    fail "two zips from the same build differ: $(sha256sum "$zip" "$work"/package2/*.zip)"
members=$(cmake -E tar tf "$zip")
[[ $members == "$(LC_ALL=C sort <<<"$members")" ]] ||
    fail "the zip's files are not in the order of their names (that of the file system?)"
date=$(sed -n 's/^set(CPACK_VECTOR_GEOMETRY_DATE "\([0-9]*\)")$/\1/p' "$build/CPackConfig.cmake")
[[ -n $date ]] || fail "no package date in $build/CPackConfig.cmake"
stamp() { TZ=UTC "$objdump" -p "$1" | sed -n 's/^Time\/Date\s*//p' | head -1 | TZ=UTC date -f - +%s; }
while IFS= read -r -d '' binary; do
    [[ $(stamp "$binary") == "$date" ]] ||
        fail "${binary#"$root"/} carries the time $(stamp "$binary"), not the package's date $date"
done < <(find "$root" -iname '*.exe' -print0 -o -iname '*.dll' -print0)
for program in "${names[@]}"; do
    [[ $(stamp "$build/bin/$program.exe") == 0 ]] || fail "$program.exe as linked carries a link time"
done
echo "zip built twice: sha256 $(sha256sum <"$zip" | cut -c1-64) both times, $(wc -l <<<"$members") files" \
    "in name order; every PE file dated $(TZ=UTC date -d @"$date" +%F)"
# ----------------------------------------------------------------------------------------------

export WINEPREFIX=$work/wine WINEARCH=win64 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=d"
unset WINEPATH
# None of the build machine's fonts, when the prefix is made and when the programs run: the face
# in the zip is the only one (tst_zip_folders checks that the windows are drawn in it).
export FONTCONFIG_FILE=$work/no-fonts.conf
printf '<?xml version="1.0"?>\n<fontconfig/>\n' >"$FONTCONFIG_FILE"
wineboot -i >/dev/null 2>&1
wineserver -w

# Imports: in the zip (beside the programs) or in Windows' own system folder.
system=$WINEPREFIX/drive_c/windows/system32
dlls=("$root"/*.dll)
shipped=$(printf '%s\n' "${dlls[@]##*/}" | tr '[:upper:]' '[:lower:]')
# Windows' file names are matched in any case.
system_files=("$system"/*)
system_names=$(printf '%s\n' "${system_files[@]##*/}")
missing=0
while IFS= read -r -d '' binary; do
    while read -r dll; do
        lower=$(tr '[:upper:]' '[:lower:]' <<<"$dll")
        grep -qx "$lower" <<<"$shipped" && continue
        [[ -e $system/$lower || $lower == api-ms-* ]] && continue
        grep -qix "$lower" <<<"$system_names" && continue
        echo "${binary#"$root"/} imports $dll, which is neither in the zip nor Windows' own"
        missing=1
    done < <("$objdump" -p "$binary" | sed -n 's/^\s*DLL Name: //p')
done < <(find "$root" -iname '*.exe' -print0 -o -iname '*.dll' -print0)
((missing == 0)) || fail "DLLs missing from the zip"
echo "every DLL imported is in the zip or Windows' own"

# Nothing of the build machine: the programs on C:, no Z: drive.
cp -r "$root" "$WINEPREFIX/drive_c/vector-geometry"
mkdir -p "$WINEPREFIX/drive_c/zip-check/generic"
cp "$plugin" "$WINEPREFIX/drive_c/zip-check/generic/"
# Wine hands no QT_ variable of ours to a Windows process: the prefix's user environment does.
wine reg add 'HKCU\Environment' /v QT_PLUGIN_PATH /d 'C:\zip-check' /f >/dev/null 2>&1
wine reg add 'HKCU\Environment' /v QT_QPA_GENERIC_PLUGINS /d zip_check /f >/dev/null 2>&1
wineserver -w
rm -f "$WINEPREFIX/dosdevices/z:"
cd "$WINEPREFIX/drive_c"

# Wine's user locale follows LC_ALL: Qt's texts in English, and in Czech for a Czech user.
check() {
    local program=$1 expected=$2 locale=${3:-C.UTF-8}
    rm -f "$WINEPREFIX/drive_c/shown.txt"
    LC_ALL=$locale ZIP_CHECK_OUT='C:\shown.txt' timeout 120 wine explorer /desktop=zip,1280x1024 \
        "C:\\vector-geometry\\$program" || true
    [[ -f $WINEPREFIX/drive_c/shown.txt ]] || fail "$program showed no window"
    local shown
    shown=$(tr -d "\r" <"$WINEPREFIX/drive_c/shown.txt")
    [[ $shown == "$expected" ]] || fail "$program showed:
$shown
expected:
$expected"
    echo "$program from the zip shows: ${shown//$'\n'/ | }"
}
# Each window: its caption, what it shows after "Výpočet" (each window's own result, a row
# here) and Qt's text; the first also for a Czech user.
declare -A result=(
    [Sferon]="Pruseciky [4.069;4.138;4.207]; [1.931;-0.138;-2.207]"
    [Vektum]="w= 9 10 10"
)
for entry in "${entries[@]}"; do
    read -r program dir _ <<<"$entry"
    [[ -v result[$program] ]] || fail "no row in \$result for what $program shows"
    window="$(program_caption "$dir")"$'\n'"${result[$program]}"
    check "$program.exe" "$window"$'\n'"Qt: &Undo"
    [[ $entry != "${entries[0]}" ]] || check "$program.exe" "$window"$'\n'"Qt: &Zpět" cs_CZ.UTF-8
done
echo "1 passed, 0 failed"
