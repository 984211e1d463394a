#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Usage: tst_installer.sh <build dir> <zip_check plugin>
# Makes the NSIS installer (cpack -G NSIS) twice and checks that both are the same bytes; reads
# the licence page's text from the installer's header, its version resource, its manifest's DPI
# awareness and the questions it asks in Czech and English; makes a second installer at a lower
# version. Then takes, in one Wine prefix, the paths a user takes (the table at the end): installs
# into the default folder and others, again, over an older version, with Sferon open, as an
# English and a Czech user, and uninstalls. After every step, the rule: every folder of ours on
# disk has its uninstall entry (in the 64-bit registry view; none in the 32-bit one) and one
# Start-menu folder named as the user chose, with the user's language's entries; the
# uninstaller from that entry removes all of it, and nothing else in the file system or the
# registry is touched. Debian's NSIS makes 32-bit installers, so this needs wine32 (scripts/setup
# windows-installer).
set -euo pipefail
build=$1 plugin=$2
# shellcheck source=../../scripts/lib/programs.sh
source "$(dirname "$0")/../../scripts/lib/programs.sh"
mapfile -t entries < <(programs)
work=$(mktemp -d "$build/installer-test.XXXXXX")
trap 'wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
cpack=${CPACK:-cpack}

# Built twice from the same tree: the same bytes (no file times of the build in it).
for run in 1 2; do
    "$cpack" -G NSIS --config "$build/CPackConfig.cmake" -B "$work/package$run" >/dev/null
done
installer=$(ls "$work"/package1/*.exe)
second=$(ls "$work"/package2/*.exe)
cmp -s "$installer" "$second" ||
    fail "two installers from the same build differ: $(sha256sum "$installer" "$second")"
echo "installer: $(basename "$installer"), $(stat -c %s "$installer") bytes, built twice:" \
    "sha256 $(sha256sum <"$installer" | cut -c1-64) both times"
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
[[ $(basename "$installer") == "vector-geometry-$version-windows-x64.exe" ]] ||
    fail "the installer's name does not carry the package's version $version"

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

# The version resource, in Czech and English, of an installer or uninstaller: each key=value.
version_keys() {
    wrestool -x --raw --type=16 --language="$2" "$1" | iconv -f UTF-16LE -t UTF-8 |
        tr -s '\0-\37' '\n' | awk 'key { print key "=" $0; key = "" }
            /^(ProductName|FileDescription|CompanyName|LegalCopyright|FileVersion|ProductVersion)$/ { key = $0 }'
}
copyright=$(grep -m1 '^Copyright ' "$license")
check_version_resource() {
    local exe=$1 what=$2 lang keys
    for lang in 1029 1033; do
        keys=$(version_keys "$exe" $lang)
        [[ $(grep -c . <<<"$keys") == 6 ]] || fail "$what: version resource $lang is incomplete: $keys"
        { grep -qx "FileVersion=$version" <<<"$keys" &&
            grep -qx "ProductVersion=$version" <<<"$keys"; } ||
            fail "$what: version resource $lang does not show the version $version: $keys"
        grep -qxF "LegalCopyright=$copyright" <<<"$keys" ||
            fail "$what: version resource $lang lacks LICENSE's copyright line: $keys"
        echo "$what version resource $lang: $(paste -sd';' <<<"$keys")"
    done
}
check_version_resource "$installer" installer
# Windows scales a page that declares no DPI awareness as a bitmap: blurred on a 150 % screen.
dpi=$(wrestool -x --raw --type=24 "$installer" | grep -o '<dpiAware[^>]*>[^<]*</dpiAware>' || true)
[[ $dpi == *'>true</dpiAware>' ]] || fail "the installer's manifest declares no DPI awareness"
echo "installer manifest: $dpi"

# The questions and the uninstaller's Start-menu entry in both languages, as the script CPack
# generated has them with what it includes.
script=$(ls "$work"/package1/_CPack_Packages/*/NSIS/project.nsi)
# (makensis -PPO writes it out with its line breaks, in the locale's characters: UTF-8 here,
# whatever the caller's; a text's lines are joined again here).
texts=$(LC_ALL=C.UTF-8 makensis -PPO "$script" 2>/dev/null | tr -d '\r' | awk '
    /^LangString (AlreadyInstalled|ProgramOpen|UninstallLink) / { text = 1; line = "" }
    text { line = line (line == "" || $0 == "" ? "" : " ") $0; if (/"$/) { print line; text = 0 } }')
for name in AlreadyInstalled ProgramOpen UninstallLink; do
    for lang in CZECH ENGLISH; do
        line=$(grep -E "^LangString $name \\\$\\{LANG_$lang\\} " <<<"$texts") ||
            fail "no $lang text for $name in the installer's script"
        echo "$name, $lang: ${line#*\} }"
    done
done
{ grep -q "verzí $version?" <<<"$texts" && grep -q "version $version?" <<<"$texts"; } ||
    fail "the already-installed question does not name the version $version"
{ grep -q "Odinstalovat Sferon a Vektum" <<<"$texts" &&
    grep -q "Uninstall Sferon and Vektum" <<<"$texts"; } ||
    fail "the uninstaller's Start-menu entry is not named in both languages"

# An older version of the same tree, for the upgrade.
older=0.9.0
[[ $(printf '%s\n' "$older" "$version" | sort -V | head -1) == "$older" && $older != "$version" ]] ||
    fail "the package's version $version is not above $older"
"$cpack" -G NSIS --config "$build/CPackConfig.cmake" -B "$work/older" \
    -D CPACK_PACKAGE_VERSION=$older >/dev/null
older_installer=$work/older/vector-geometry-$older-windows-x64.exe
[[ -f $older_installer ]] || fail "no installer at version $older: $(ls "$work/older")"

# Wine takes the Unix locale's character set for names on its command line and in the file
# system, and the user's language from its name: both users' locales are made here, as
# tst_zip_folders makes them.
mkdir "$work/locales"
for locale in en_US cs_CZ; do
    localedef -i "$locale" -f UTF-8 "$work/locales/$locale.UTF-8" 2>/dev/null ||
        fail "cannot make the locale $locale.UTF-8 (Debian package locales; scripts/setup windows)"
done
# Each user's run gets its locale (as_user); the rest runs under C.UTF-8, whose character set
# the Czech names need.
export LOCPATH=$work/locales LC_ALL=C.UTF-8
as_user() { local locale=$1; shift; LC_ALL=$locale.UTF-8 "$@"; }
export WINEPREFIX=$work/wine WINEARCH=win64 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=d"
unset WINEPATH
wineboot -i >/dev/null 2>&1
wineserver -w
drive=$WINEPREFIX/drive_c
programs='C:\ProgramData\Microsoft\Windows\Start Menu\Programs'
default_folder='C:\Program Files\vector-geometry'
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\vector-geometry'
publisher='HKLM\Software\the vector-geometry contributors'
unix() { local p=${1#C:\\}; echo "$drive/${p//\\//}"; }

mkdir -p "$drive/zip-check/generic"
cp "$plugin" "$drive/zip-check/generic/"
# Wine hands no QT_ variable of ours to a Windows process: the prefix's user environment does.
wine reg add 'HKCU\Environment' /v QT_PLUGIN_PATH /d 'C:\zip-check' /f >/dev/null 2>&1
wine reg add 'HKCU\Environment' /v QT_QPA_GENERIC_PLUGINS /d zip_check /f >/dev/null 2>&1
wineserver -w
# What the prefix holds before the installer runs; after each uninstall, nothing else may be
# there but what the programs' runs and the test itself leave (shown.txt), and the uninstaller's
# copy of itself in the user's Temp folder, which it has Windows delete at the next restart
# (NSIS's way; the end of the test restarts and checks that only the emptied folder is left).
files_now() { (cd "$drive" && find . -path ./windows -prune -o -print | LC_ALL=C sort); }
files_now >"$work/files-before"

# The Start-menu entries' names, by the user's language: the folder's default, then each
# program's, its AppStream name (with the window it opens, by the caption of its definition),
# and the uninstaller's.
links() {
    local lang='' entry program dir app_id
    [[ $1 == cs_CZ ]] && lang=' xml:lang="cs"'
    if [[ -n $lang ]]; then echo "Sferon a Vektum"; else echo "Sferon and Vektum"; fi
    for entry in "${entries[@]}"; do
        read -r program dir app_id _ <<<"$entry"
        echo "$(sed -n "s|^ *<name$lang>\(.*\)</name>|\1|p" "$programs_root/data/$app_id.metainfo.xml")|$(program_caption "$dir")"
    done
    if [[ -n $lang ]]; then echo "Odinstalovat Sferon a Vektum|"; else echo "Uninstall Sferon and Vektum|"; fi
}
link_files=$( (links en_US; links cs_CZ) | sed -n 's/|.*/.lnk/p')

# The uninstall entry's values in one registry view, as "name<TAB>type<TAB>value" lines
# (exported as a .reg file outside the prefix's drive: reg query writes in the console's code
# page, which lacks the folders' characters).
entry() {
    rm -f "$work/entry.reg"
    wine reg export "$key" "Z:${work//\//\\}\\entry.reg" "/reg:$1" /y >/dev/null 2>&1 || return 0
    iconv -f UTF-16 -t UTF-8 "$work/entry.reg" | tr -d '\r' |
        sed -n -e 's/^"\([^"]*\)"="\(.*\)"$/\1\tREG_SZ\t\2/p' \
            -e 's/^"\([^"]*\)"=dword:\(.*\)$/\1\tREG_DWORD\t0x\2/p' |
        sed -e 's/\\"/"/g' -e 's/\\\\/\\/g'
}
value() { awk -F'\t' -v name="$2" '$1 == name { print $3 }' <<<"$1"; }
# Folders of ours on disk: those holding a program or an uninstaller.
ours=(-name Uninstall.exe)
for entry in "${entries[@]}"; do
    read -r program _ <<<"$entry"
    ours+=(-o -name "$program.exe")
done
our_folders() {
    (cd "$drive" && find . -path ./windows -prune -o \( "${ours[@]}" \) -printf '%h\n' |
        sed 's|^\./||' | LC_ALL=C sort -u)
}
# Start-menu folders holding an entry of ours, each with its entries.
our_menus() {
    local dir names
    while IFS= read -r dir; do
        names=("$dir"/*)
        printf '%s\n' "${names[@]##*/}" | LC_ALL=C sort | paste -sd';' | sed "s|^|${dir##*/}: |"
    done < <(find "$(unix "$programs")" -name '*.lnk' | grep -F "$link_files" |
        xargs -rd'\n' -n1 dirname | LC_ALL=C sort -u)
}

# The state after a step that leaves an installation: its folder (with the files the first
# install left there), its uninstall entry, its Start-menu folder.
check_installed() {
    local folder=$1 version=$2 menu=$3 locale=$4 e64 e32 folders menus names size actual
    folders=$(our_folders)
    [[ $folders == "$(unix "$folder" | sed "s|^$drive/||")" ]] ||
        fail "folders of ours on disk: $(paste -sd';' <<<"$folders"), not just $folder"
    (cd "$(unix "$folder")" && find . | LC_ALL=C sort) >"$work/files-now"
    if [[ ! -f $work/files-installed ]]; then
        cp "$work/files-now" "$work/files-installed"
        check_version_resource "$(unix "$folder")/Uninstall.exe" Uninstall.exe
    fi
    diff "$work/files-installed" "$work/files-now" >/dev/null ||
        fail "$folder holds other files than the first install left: $(diff "$work/files-installed" "$work/files-now" | head)"
    e64=$(entry 64) e32=$(entry 32)
    [[ -z $e32 ]] || fail "an uninstall entry in the 32-bit registry view: $e32"
    [[ $(value "$e64" InstallLocation) == "$folder" ]] || fail "the uninstall entry's InstallLocation: $e64"
    [[ $(value "$e64" UninstallString) == "\"$folder\\Uninstall.exe\"" ]] || fail "its UninstallString: $e64"
    [[ $(value "$e64" QuietUninstallString) == "\"$folder\\Uninstall.exe\" /S" ]] ||
        fail "its QuietUninstallString: $e64"
    [[ $(value "$e64" DisplayVersion) == "$version" ]] || fail "its DisplayVersion is not $version: $e64"
    [[ $(value "$e64" StartMenu) == "$menu" ]] || fail "its StartMenu is not $menu: $e64"
    [[ $(value "$e64" URLInfoAbout) == https://github.com/vector-geometry/vector-geometry ]] ||
        fail "its URLInfoAbout: $e64"
    { grep -qP '^NoModify\tREG_DWORD\t0x0*1$' <<<"$e64" &&
        grep -qP '^NoRepair\tREG_DWORD\t0x0*1$' <<<"$e64"; } ||
        fail "NoModify/NoRepair are not DWORD 1: $e64"
    # Settings > Apps shows EstimatedSize (KiB) as the program's size: about the folder's.
    size=$(($(value "$e64" EstimatedSize)))
    actual=$(du -sk --apparent-size "$(unix "$folder")" | cut -f1)
    ((size * 100 >= actual * 98 && size * 100 <= actual * 102)) ||
        fail "EstimatedSize is $size KiB; the installed folder has $actual KiB"
    menus=$(our_menus)
    names=$(links "$locale" | sed -n '2,$s/|.*/.lnk/p' | LC_ALL=C sort | paste -sd';')
    [[ $menus == "$menu: $names" ]] || fail "Start-menu folders of ours: $menus; not \"$menu: $names\""
    echo "    disk: $folder, $(wc -l <"$work/files-now") entries; 64-bit entry: $(value "$e64" DisplayName)," \
        "InstallLocation $folder, StartMenu $menu, ${size} KiB; 32-bit entry: none; Start menu: $menus"
}

# After an uninstall: nothing of ours in the file system or the registry.
check_removed() {
    local view left
    [[ -z $(our_folders) ]] || fail "left on disk: $(our_folders)"
    [[ -z $(our_menus) ]] || fail "Start-menu folders left: $(our_menus)"
    for view in 64 32; do
        ! wine reg query "$key" /reg:$view >/dev/null 2>&1 || fail "the uninstall entry is left (view $view)"
        ! wine reg query "$publisher" /reg:$view >/dev/null 2>&1 ||
            fail "the publisher's key is left (registry view $view)"
    done
    wineserver -w
    left=$(comm -13 "$work/files-before" <(files_now) |
        grep -vxE '\./shown\.txt|\./users/[^/]+/Temp/~nsu[0-9]*\.tmp(/.*)?' || true)
    [[ -z $left ]] || fail "left in the file system: $left"
    # Any key or value of ours, in either registry view, under the machine's or the user's keys
    # (Wine keeps them in these files, written out when its server ends).
    left=$(grep -aiE "vector-geometry|$(program_names | paste -sd'|')" "$WINEPREFIX"/system.reg \
        "$WINEPREFIX"/user.reg || true)
    [[ -z $left ]] || fail "left in the registry: $left"
    echo "    disk: nothing of ours; 64-bit entry: none; 32-bit entry: none; Start menu: nothing of ours;" \
        "registry: no key or value of ours (publisher's key included)"
}

# What a refused step must leave as it was: every file's name, size and time, the entries.
snapshot() {
    (cd "$drive" && find . -path ./windows -prune -o -path './users/*/Temp' -prune -o \
        -printf '%p %s %T@\n' | LC_ALL=C sort)
    entry 64
    entry 32
}

# Runs a Windows program with arguments that may hold spaces as Windows reads them: NSIS takes
# /D= and _?= only unquoted (they are always last), and Wine quotes an argument with spaces, so
# they are handed over word by word.
run_windows() {
    local locale=$1 exe=$2 tail=$3 words
    read -ra words <<<"$tail"
    as_user "$locale" wine "$exe" /S "${words[@]}"
}

installed='' installed_version='' installed_menu='' chosen_menu='' pid=''
step() {
    local locale=$1 what=$2 arg=${3:-} status folder exe e64 entry caption shown out
    echo "  $what${arg:+ $arg}"
    case $what in
    menu) # the name the Start-menu page offers and a silent run takes
        chosen_menu=$arg
        wine reg add "$publisher\\vector-geometry" /v 'Start Menu Folder' /d "$arg" /f /reg:64 >/dev/null 2>&1
        return ;;
    install | install-older)
        exe=$installer version_now=$version
        [[ $what == install ]] || exe=$older_installer version_now=$older
        status=0
        run_windows "$locale" "$exe" "${arg:+/D=$arg}" || status=$?
        wineserver -w
        ((status == 0)) || fail "the installer exited with $status"
        folder=${arg:-${installed:-$default_folder}}
        # (sed, not head: links writes line by line, which head's early exit would break)
        installed_menu=${chosen_menu:-${installed_menu:-$(links "$locale" | sed -n 1p)}}
        installed=$folder installed_version=$version_now
        check_installed "$installed" "$installed_version" "$installed_menu" "$locale" ;;
    shortcuts) # each started as a click in the Start menu starts it: start.exe hands the .lnk to
        # ShellExecuteEx, which follows the shortcut to its target
        while IFS='|' read -r entry caption; do
            [[ -n $caption ]] || continue
            rm -f "$drive/shown.txt"
            out=$(as_user "$locale" env ZIP_CHECK_OUT='C:\shown.txt' timeout 120 \
                wine explorer /desktop=installed,1280x1024 \
                start /wait "$programs\\$installed_menu\\$entry.lnk" 2>&1) || true
            timeout 60 wineserver -w || true
            [[ -f $drive/shown.txt ]] || fail "the shortcut \"$entry\" started nothing${out:+: $out}"
            shown=$(head -1 "$drive/shown.txt" | tr -d '\r')
            [[ $shown == "$caption" ]] || fail "the shortcut \"$entry\" opened \"$shown\", not \"$caption\""
            echo "    Start menu \"$installed_menu\\$entry.lnk\" opens the window \"$shown\""
        done < <(links "$locale" | tail -n +2) ;;
    open) # a program of the installation left open, as a user leaves it
        rm -f "$drive/shown.txt"
        as_user "$locale" env ZIP_CHECK_OUT='C:\shown.txt' ZIP_CHECK_STAY=1 \
            wine explorer /desktop=open,1280x1024 "$installed\\$arg.exe" >/dev/null 2>&1 &
        pid=$!
        for _ in $(seq 120); do [[ -s $drive/shown.txt ]] && break; sleep 0.5; done
        [[ -s $drive/shown.txt ]] || fail "$arg did not open"
        snapshot >"$work/snapshot" ;;
    close) # (Wine's taskkill does not find it: the prefix's processes end instead)
        wineserver -k
        wait "$pid" || true ;;
    install-refused | uninstall-refused) # silent, with the program open: an error, nothing changed
        status=0
        if [[ $what == install-refused ]]; then
            run_windows "$locale" "$installer" "${arg:+/D=$arg}" || status=$?
        else
            # In place (_?=), as its exit status is the uninstaller's own: without it the
            # uninstaller starts a copy of itself and exits with 0 at once.
            run_windows "$locale" "$(unix "$installed")/Uninstall.exe" "_?=$installed" || status=$?
        fi
        ((status != 0)) || fail "$what: exited with 0"
        snapshot | diff "$work/snapshot" - >/dev/null || fail "$what: changed $(snapshot | diff "$work/snapshot" - | head)"
        echo "    exit status $status; every file (name, size, time) and both views' entries as before" ;;
    uninstall) # as Settings > Apps runs it, silently: the entry's QuietUninstallString
        e64=$(entry 64)
        exe=$(value "$e64" QuietUninstallString)
        [[ $exe == \"*'\Uninstall.exe" /S' ]] || fail "no QuietUninstallString: $e64"
        exe=${exe#\"} && exe=${exe%\" /S}
        as_user "$locale" wine "$(unix "$exe")" /S
        wineserver -w
        sleep 2 # the uninstaller runs on from a copy of itself
        wineserver -w
        installed='' installed_version='' installed_menu='' chosen_menu=''
        check_removed ;;
    *) fail "no step $what" ;;
    esac
}

# The user's paths: name | user's locale | steps (an argument after a space).
rows=0
while IFS='|' read -r name locale steps; do
    echo "$name ($locale user):"
    IFS=';' read -ra list <<<"$steps"
    for s in "${list[@]}"; do
        s=${s# }
        step "$locale" "${s%% *}" "$([[ $s == *' '* ]] && echo "${s#* }")"
    done
    rows=$((rows + 1))
done <<'EOF'
default folder, then uninstall|en_US|install; shortcuts; uninstall
own folder with diacritics and spaces, renamed Start-menu folder|cs_CZ|menu Matematika – úlohy; install C:\Moje programy\Příklady z geometrie; shortcuts; uninstall
installed twice into the same folder|en_US|install; install; uninstall
default folder, then another folder, then uninstall|en_US|install; install C:\Jinde; uninstall
older version with a renamed Start-menu folder, upgraded|cs_CZ|menu Matematika; install-older; install; uninstall
Sferon open while uninstalling and installing|en_US|install; open Sferon; uninstall-refused; install-refused; install-refused C:\Jinde; close Sferon; uninstall
EOF

# The uninstallers' copies in Temp are deleted at the restart; the emptied folders stay.
wineboot -r >/dev/null 2>&1
wineserver -w
left=$(comm -13 "$work/files-before" <(files_now) |
    grep -vxE '\./shown\.txt|\./users/[^/]+/Temp/~nsu[0-9]*\.tmp' || true)
[[ -z $left ]] || fail "left in the file system after the restart: $left"
echo "$rows paths passed, 0 failed"
