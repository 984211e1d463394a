#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the build tree into a temporary prefix (mode "tree", stripped) or builds the Debian
# package (mode "deb", twice: the same bytes each time) and checks what a desktop and a
# distribution get: the programs, stripped; a valid launcher entry for each whose name is
# the window's caption, and the icon it names; valid AppStream data; manual pages; the copyright
# and changelog; and for the package, lintian's verdict (no error, no warning).
# Usage: tst_install.sh tree|deb <build dir> <source dir>
# Exit status 77 (reported as skipped): a tool the mode needs is not installed.
set -euo pipefail
mode=$1 build=$2 source=$3
# shellcheck source=../../scripts/lib/programs.sh
source "$source/scripts/lib/programs.sh"
mapfile -t entries < <(programs)

need() { # <command> <Debian package>
    command -v "$1" >/dev/null || { echo "skipped: $1 is not installed (Debian package $2)"; exit 77; }
}
need desktop-file-validate desktop-file-utils
need appstreamcli appstream
need file file
if [[ $mode == deb ]]; then
    need dpkg-shlibdeps dpkg-dev
    need lintian lintian
fi

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
pass() { echo "ok: $*"; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

expected=(share/doc/vector-geometry/changelog.gz share/doc/vector-geometry/copyright)
for entry in "${entries[@]}"; do
    read -r program _ app_id name <<<"$entry"
    expected+=("bin/$program" "share/applications/$app_id.desktop"
        "share/icons/hicolor/scalable/apps/$name.svg" "share/man/man1/$program.1.gz"
        "share/metainfo/$app_id.metainfo.xml")
done
for picture in "$source"/data/icons/*/*.png; do
    expected+=(share/icons/hicolor/$(basename "$(dirname "$picture")")/apps/$(basename "$picture"))
done

case "$mode" in
tree)
    prefix=$work/root/usr
    "${CMAKE:-cmake}" --install "$build" --prefix "$prefix" --strip >"$work/install.log"
    ;;
deb)
    for run in 1 2; do
        "${CPACK:-cpack}" -G DEB --config "$build/CPackConfig.cmake" -B "$work/out$run" \
            >"$work/cpack.log" 2>&1 || {
            cat "$work/cpack.log"
            exit 1
        }
    done
    debs=("$work"/out1/*.deb)
    [[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || { echo "FAIL: no single .deb"; exit 1; }
    deb=${debs[0]}
    echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes"
    cmp -s "$deb" "$work/out2/$(basename "$deb")" && pass "the same bytes when built again" ||
        fail "a second build of the package differs"
    [[ $(dpkg-deb -f "$deb" Package) == vector-geometry ]] && pass "package name" || fail "package name"
    maintainer=$(dpkg-deb -f "$deb" Maintainer)
    echo "Maintainer: $maintainer"
    [[ $maintainer == *" <"*@*.*">" && $maintainer != *example* ]] && pass "maintainer" ||
        fail "maintainer '$maintainer'"
    depends=$(dpkg-deb -f "$deb" Depends) recommends=$(dpkg-deb -f "$deb" Recommends)
    echo "Depends: $depends"
    echo "Recommends: $recommends"
    has() { [[ ", $1," == *", $2 "* || ", $1," == *", $2,"* ]]; }
    # Found by dpkg-shlibdeps, and the face the windows are laid out for.
    for dep in libc6 libqt6core6 libqt6gui6 libqt6widgets6 libstdc++6 \
        "fonts-liberation2 | fonts-liberation"; do
        has "$depends" "$dep" && pass "depends on $dep" || fail "depends on $dep"
    done
    # The X11 plugin is in libqt6gui6; qt6-qpa-plugins holds only VNC and touch screens.
    has "$depends" qt6-qpa-plugins && fail "depends on qt6-qpa-plugins" || pass "no qt6-qpa-plugins"
    for dep in qt6-wayland qt6-translations-l10n; do
        has "$recommends" "$dep" && pass "recommends $dep" || fail "recommends $dep"
    done
    lintian --allow-root -EvIL +pedantic "$deb" >"$work/lintian.log" 2>&1 || true
    sed 's/^/lintian: /' "$work/lintian.log"
    grep -qE '^[EW]: ' "$work/lintian.log" && fail "lintian reports errors or warnings" ||
        pass "lintian: no error, no warning"
    dpkg-deb -x "$deb" "$work/root"
    prefix=$work/root/usr
    ;;
*)
    echo "usage: $0 tree|deb <build dir> <source dir>" >&2
    exit 2
    ;;
esac

# Exactly the expected files: nothing missing, nothing stray (libraries, headers, tests).
actual=$(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | sort)
wanted=$(printf '%s\n' "${expected[@]}" | sort)
if [[ $actual == "$wanted" ]]; then
    pass "installed files"
else
    fail "installed files differ:"
    diff <(echo "$wanted") <(echo "$actual") || true
fi

for entry in "${entries[@]}"; do
    read -r program _ <<<"$entry"
    [[ -x $prefix/bin/$program ]] && pass "$program is executable" || fail "$program is not executable"
    file -L "$prefix/bin/$program" | grep -q ', stripped' && pass "$program is stripped" ||
        fail "$program is not stripped: $(file -L "$prefix/bin/$program")"
    readelf -S "$prefix/bin/$program" | grep -qE '\.comment|\.debug' &&
        fail "$program keeps .comment or debug sections" || pass "$program has no unneeded section"
    # Debian's hardening: full RELRO, bound now.
    readelf -d "$prefix/bin/$program" | grep -q 'BIND_NOW' && pass "$program binds now" ||
        fail "$program is not linked with -z now"
    zcat "$prefix/share/man/man1/$program.1.gz" | grep -q "^\.TH ${program^^} 1 " &&
        pass "$program has a manual page" || fail "$program has no manual page"
done
grep -q '^License: Expat' "$prefix/share/doc/vector-geometry/copyright" && pass "copyright: MIT" ||
    fail "copyright names no licence"

# AppStream data: valid (pedantic), one per program, named and launched by its id.
for entry in "${entries[@]}"; do
    read -r _ _ app_id name <<<"$entry"
    metainfo=$prefix/share/metainfo/$app_id.metainfo.xml
    [[ -f $metainfo ]] || continue
    if appstreamcli validate --pedantic --no-net "$metainfo" >"$work/as.log" 2>&1; then
        pass "$name AppStream data validates"
    else
        fail "$name AppStream data: $(cat "$work/as.log")"
    fi
    grep -q "<id>$app_id</id>" "$metainfo" &&
        grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" &&
        pass "$name AppStream id and launcher" || fail "$name AppStream id or launcher"
    # Each screenshot's size as the metadata gives it is the picture's in docs/.
    while read -r width height picture; do
        size=$(file -b "$source/docs/$picture" | grep -o '[0-9]* x [0-9]*')
        [[ $size == "$width x $height" ]] && pass "$name screenshot $picture is $size" ||
            fail "$name screenshot $picture: $width x $height in the metadata, '$size' in docs/"
    done < <(sed -n 's|.*<image type="[a-z]*" width="\([0-9]*\)" height="\([0-9]*\)">.*/docs/\(.*\)</image>|\1 \2 \3|p' "$metainfo")
    # A software centre drops a translation of the description that lacks any paragraph.
    english=$(grep -c '^ *<p>' "$metainfo")
    czech=$(grep -c '^ *<p xml:lang="cs">' "$metainfo")
    ((english > 0 && czech == english)) && pass "$name description whole in Czech" ||
        fail "$name description: $english paragraphs, $czech of them in Czech"
done
# The same data as a software centre reads it, with the launcher entries it names.
if appstreamcli validate-tree --pedantic --no-net "$work/root" >"$work/as.log" 2>&1; then
    pass "AppStream data and launcher entries validate together"
else
    fail "appstreamcli validate-tree: $(cat "$work/as.log")"
fi

# The value of a key in a desktop entry.
key() { sed -n "s/^$2=//p" "$1" | head -1; }

for entry in "${entries[@]}"; do
    read -r program dir app_id name <<<"$entry"
    file=$prefix/share/applications/$app_id.desktop
    [[ -f $file ]] || continue
    if out=$(desktop-file-validate "$file" 2>&1) && [[ -z $out ]]; then
        pass "$name.desktop validates"
    else
        fail "$name.desktop: ${out:-desktop-file-validate failed}"
    fi
    want=$(program_caption "$dir")
    [[ -n $want && $(key "$file" 'Name\[cs\]') == "$want" ]] && pass "$name Name[cs] is the caption" ||
        fail "$name Name[cs] '$(key "$file" 'Name\[cs\]')' is not the caption '$want'"
    for k in Name GenericName 'GenericName\[cs\]' Comment 'Comment\[cs\]'; do
        [[ -n $(key "$file" "$k") ]] || fail "$name has no ${k//\\/}"
    done
    # The software centre shows the name the menu shows, in each language.
    metainfo=$prefix/share/metainfo/$app_id.metainfo.xml
    [[ $(sed -n 's|^ *<name>\(.*\)</name>|\1|p' "$metainfo") == "$(key "$file" Name)" &&
        $(sed -n 's|^ *<name xml:lang="cs">\(.*\)</name>|\1|p' "$metainfo") == "$want" ]] &&
        pass "$name AppStream name is the menu's" || fail "$name AppStream name differs from Name"
    [[ $(key "$file" Exec) == "$program" && -x $prefix/bin/$program ]] && pass "$name Exec" ||
        fail "$name Exec '$(key "$file" Exec)'"
    # The window's class, fixed by the program whatever its file is called.
    [[ $(key "$file" StartupWMClass) == "$program" ]] && pass "$name StartupWMClass" ||
        fail "$name StartupWMClass '$(key "$file" StartupWMClass)'"
    [[ $(key "$file" Terminal) == false ]] && pass "$name Terminal=false" || fail "$name Terminal"
    [[ $(key "$file" Categories) == "Education;Math;" ]] && pass "$name Categories" ||
        fail "$name Categories '$(key "$file" Categories)'"
    icon=$prefix/share/icons/hicolor/scalable/apps/$(key "$file" Icon).svg
    [[ -f $icon ]] && grep -q '<svg' "$icon" && pass "$name Icon names an installed SVG" ||
        fail "$name Icon '$(key "$file" Icon)' not installed"
    cmp -s "$icon" "$source/data/$name.svg" && pass "$name icon is the window's" || fail "$name icon differs"
    # The same pictures as the window's own icon, one per size scripts/icons draws.
    for picture in "$source"/data/icons/*/"$name.png"; do
        size=$(basename "$(dirname "$picture")")
        cmp -s "$prefix/share/icons/hicolor/$size/apps/$name.png" "$picture" ||
            fail "$name $size icon differs from the window's"
    done
done

# The installed programs start and keep running until closed (offscreen: no display needed):
# still running when `timeout` stops them, which it reports as 124.
declare -A started
for entry in "${entries[@]}"; do
    read -r program _ <<<"$entry"
    [[ -x $prefix/bin/$program ]] || continue
    env QT_QPA_PLATFORM=offscreen timeout 2 "$prefix/bin/$program" </dev/null >"$work/$program.log" 2>&1 &
    started[$program]=$!
done
for program in "${!started[@]}"; do
    rc=0
    wait "${started[$program]}" || rc=$?
    if [[ $rc -eq 124 ]]; then
        pass "$program starts"
    else
        fail "$program ended with $rc"
        cat "$work/$program.log"
    fi
done

exit $((failures > 0))
