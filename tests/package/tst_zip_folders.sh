#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Usage: tst_zip_folders.sh <build dir> <zip_check plugin>
# The Windows zip unpacked to folders a user may pick, whatever the Windows ANSI code page can
# spell (háček, ř, Cyrillic, spaces, an en dash), under an English and a Czech user locale, with
# the code page the programs' manifest asks for (UTF-8) and with the locale's own, in a
# Wine prefix that sees none of the build machine's fonts (an empty fontconfig configuration),
# as a Windows without Liberation Sans: each program draws every text of its window and of Qt's
# context menus in Liberation Sans from its own fonts/ folder (the zip_check plugin reports the
# faces), and warns of no missing face. The same prefix with that folder gone has no face at all,
# and the program's warning names the file it missed.
set -euo pipefail
build=$1 plugin=$2
# shellcheck source=../../scripts/lib/programs.sh
source "$(dirname "$0")/../../scripts/lib/programs.sh"
mapfile -t entries < <(programs)
work=$(mktemp -d "$build/zip-folders.XXXXXX")
trap 'wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

"${CPACK:-cpack}" -G ZIP --config "$build/CPackConfig.cmake" -B "$work/package" >/dev/null
mkdir "$work/unpacked"
(cd "$work/unpacked" && cmake -E tar xf "$work"/package/*.zip)
root=$(ls -d "$work"/unpacked/*/)

# Wine takes the Unix locale's character set for names on its command line and the user's
# locale and ANSI code page from its name: a locale glibc does not have would turn the folders'
# names to question marks. Made here, as the rtl tests make theirs.
mkdir "$work/locales"
for locale in en_US cs_CZ; do
    localedef -i "$locale" -f UTF-8 "$work/locales/$locale.UTF-8" 2>/dev/null || {
        echo "skipped: cannot make the locale $locale.UTF-8 (Debian package locales)"
        exit 77
    }
done
export LOCPATH=$work/locales

export WINEPREFIX=$work/wine WINEARCH=win64 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=d"
export FONTCONFIG_FILE=$work/no-fonts.conf
printf '<?xml version="1.0"?>\n<fontconfig/>\n' >"$FONTCONFIG_FILE"
unset WINEPATH
wineboot -i >/dev/null 2>&1
wineserver -w
drive=$WINEPREFIX/drive_c
mkdir -p "$drive/zip-check/generic"
cp "$plugin" "$drive/zip-check/generic/"
# Wine hands no QT_ variable of ours to a Windows process: the prefix's user environment does.
# The missing face's warning goes through Qt's log, on Windows to the debugger unless told.
for setting in QT_PLUGIN_PATH='C:\zip-check' QT_QPA_GENERIC_PLUGINS=zip_check \
    QT_FORCE_STDERR_LOGGING=1; do
    wine reg add 'HKCU\Environment' /v "${setting%%=*}" /d "${setting#*=}" /f >/dev/null 2>&1
done
wineserver -w
rm -f "$WINEPREFIX/dosdevices/z:"
cd "$drive"

# What zip_check reports of the faces of the program in <folder>: every text in the shipped
# face, and its context menus' too where its window definition has an edit box or a result
# line (StaticText5) to open them on; and <yes|no>, whether the ANSI code page can spell its
# folder, so that the rows below test what they say.
drawn() {
    local menus="Liberation Sans"
    grep -qE 'class="TEdit"|name="StaticText5"' "$programs_root/$1/form1.ui" || menus=nothing
    printf '%s\n' "texts: Liberation Sans" "menus: $menus" \
        "face file: fonts/LiberationSans-Regular.ttf" "ANSI code page spells the folder: $2"
}

# Runs <program> from C:\<folder> under Wine's user locale <locale>; its report's face lines
# into $shown, its standard error into $work/err.
shown=""
run() {
    local folder=$1 program=$2 locale=$3
    rm -f "$drive/shown.txt"
    LC_ALL=$locale ZIP_CHECK_OUT='C:\shown.txt' ZIP_CHECK_FACES=1 timeout 120 \
        wine explorer /desktop=zip,1280x1024 "C:\\$folder\\$program" 2>"$work/err" || true
    [[ -f $drive/shown.txt ]] || fail "$program in C:\\$folder ($locale) showed no window"
    shown=$(tr -d '\r' <"$drive/shown.txt" |
        grep -E '^(texts|menus|face file|ANSI code page spells the folder): ')
}

# name | folder under C:\ | Wine's user locale | the ANSI code page: the manifest's (UTF-8, as
# Windows 10 1903 and later honour it) or the locale's own (1252, 1250), as earlier Windows,
# which ignore the manifest's activeCodePage, give it | whether that code page spells the folder
rows=(
    "plain|vector-geometry|en_US.UTF-8|manifest|yes"
    "háček, English|Počty\\vg|en_US.UTF-8|legacy|no"
    "háček, English, UTF-8|Počty\\vg|en_US.UTF-8|manifest|yes"
    "háček, Czech|Počty\\vg|cs_CZ.UTF-8|legacy|yes"
    "ý, English|Výsledky\\vg|en_US.UTF-8|legacy|yes"
    "ř spaces en dash, English|Moje úlohy\\Řešení – vektory\\vg|en_US.UTF-8|legacy|no"
    "ř spaces en dash, Czech|Moje úlohy\\Řešení – vektory\\vg|cs_CZ.UTF-8|legacy|yes"
    "Cyrillic, Czech|Геометрия\\vg|cs_CZ.UTF-8|legacy|no"
    "Cyrillic, English|Геометрия\\vg|en_US.UTF-8|legacy|no"
    "Cyrillic, Czech, UTF-8|Геометрия\\vg|cs_CZ.UTF-8|manifest|yes"
)
passed=0
for row in "${rows[@]}"; do
    IFS='|' read -r name folder locale codepage ansi <<<"$row"
    unix=$drive/${folder//\\//}
    rm -rf "$unix"
    mkdir -p "$(dirname "$unix")"
    cp -r "$root" "$unix"
    if [[ $codepage == legacy ]]; then
        # An activeCodePage Windows does not know, of the same length: the locale's own.
        perl -pi -e 's{>UTF-8</activeCodePage>}{>none.</activeCodePage>}' "$unix"/*.exe
    fi
    for entry in "${entries[@]}"; do
        read -r program dir _ <<<"$entry"
        program=$program.exe
        run "$folder" "$program" "$locale"
        [[ $shown == "$(drawn "$dir" "$ansi")" ]] || fail "$name: $program in C:\\$folder drew:
$shown"
        ! grep -q "typeface" "$work/err" || fail "$name: $program warned: $(cat "$work/err")"
    done
    echo "PASS: $name: C:\\$folder under $locale, $codepage code page: every window in" \
        "Liberation Sans from fonts\\"
    passed=$((passed + 1))
done

# Without the folder: nothing draws the texts (so nothing but the zip's face drew them above),
# and the warning says which file is missing, in Windows' words.
cp -r "$root" "$drive/no-face"
rm -r "$drive/no-face/fonts"
read -r program _ <<<"${entries[0]}" # one program is enough: the folder is what they share
run no-face "$program.exe" en_US.UTF-8
expected="texts: no face (asked for Liberation Sans)"
[[ $(head -n 1 <<<"$shown") == "$expected"* ]] || fail "without fonts\\ $program drew:
$shown"
grep -q "face file: none" <<<"$shown" || fail "without fonts\\ a face has a file: $shown"
warning="$program: the typeface Liberation Sans could not be loaded from \
C:\\no-face\\fonts\\LiberationSans-Regular.ttf, and no other face is installed: the windows' \
texts may not show at all"
grep -qxF "$warning" <(tr -d '\r' <"$work/err") || fail "without fonts\\ the warning was:
$(cat "$work/err")"
echo "PASS: without fonts\\: no face, and the warning: $warning"
passed=$((passed + 1))
echo "$passed passed, 0 failed"
