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

# shellcheck source=../support/checks.sh
source "$source/tests/support/checks.sh"
need desktop-file-validate desktop-file-utils
need appstreamcli appstream
need file file
if [[ $mode == deb ]]; then
    need dpkg-shlibdeps dpkg-dev
    need lintian lintian
fi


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
    size=$(basename "$(dirname "$picture")")
    expected+=("share/icons/hicolor/$size/apps/$(basename "$picture")")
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
    if cmp -s "$deb" "$work/out2/$(basename "$deb")"; then
        pass "the same bytes when built again"
    else
        fail "a second build of the package differs"
    fi
    if [[ $(dpkg-deb -f "$deb" Package) == vector-geometry ]]; then
        pass "package name"
    else
        fail "package name"
    fi
    maintainer=$(dpkg-deb -f "$deb" Maintainer)
    echo "Maintainer: $maintainer"
    if [[ $maintainer == *" <"*@*.*">" && $maintainer != *example* ]]; then
        pass "maintainer"
    else
        fail "maintainer '$maintainer'"
    fi
    depends=$(dpkg-deb -f "$deb" Depends) recommends=$(dpkg-deb -f "$deb" Recommends)
    echo "Depends: $depends"
    echo "Recommends: $recommends"
    has() { [[ ", $1," == *", $2 "* || ", $1," == *", $2,"* ]]; }
    # Found by dpkg-shlibdeps, and the face the windows are laid out for.
    for dep in libc6 libqt6core6 libqt6gui6 libqt6widgets6 libstdc++6 \
        "fonts-liberation2 | fonts-liberation"; do
        if has "$depends" "$dep"; then pass "depends on $dep"; else fail "depends on $dep"; fi
    done
    # The X11 plugin is in libqt6gui6; qt6-qpa-plugins holds only VNC and touch screens.
    if has "$depends" qt6-qpa-plugins; then
        fail "depends on qt6-qpa-plugins"
    else
        pass "no qt6-qpa-plugins"
    fi
    for dep in qt6-wayland qt6-translations-l10n; do
        if has "$recommends" "$dep"; then pass "recommends $dep"; else fail "recommends $dep"; fi
    done
    lintian --allow-root -EvIL +pedantic "$deb" >"$work/lintian.log" 2>&1 || true
    sed 's/^/lintian: /' "$work/lintian.log"
    if grep -qE '^[EW]: ' "$work/lintian.log"; then
        fail "lintian reports errors or warnings"
    else
        pass "lintian: no error, no warning"
    fi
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
    if [[ -x $prefix/bin/$program ]]; then
        pass "$program is executable"
    else
        fail "$program is not executable"
    fi
    if file -L "$prefix/bin/$program" | grep -q ', stripped'; then
        pass "$program is stripped"
    else
        fail "$program is not stripped: $(file -L "$prefix/bin/$program")"
    fi
    if readelf -S "$prefix/bin/$program" | grep -qE '\.comment|\.debug'; then
        fail "$program keeps .comment or debug sections"
    else
        pass "$program has no unneeded section"
    fi
    # Debian's hardening: full RELRO, bound now.
    if readelf -d "$prefix/bin/$program" | grep -q 'BIND_NOW'; then
        pass "$program binds now"
    else
        fail "$program is not linked with -z now"
    fi
    if zcat "$prefix/share/man/man1/$program.1.gz" | grep -q "^\.TH ${program^^} 1 "; then
        pass "$program has a manual page"
    else
        fail "$program has no manual page"
    fi
done
if grep -q '^License: Expat' "$prefix/share/doc/vector-geometry/copyright"; then
    pass "copyright: MIT"
else
    fail "copyright names no licence"
fi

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
    if grep -q "<id>$app_id</id>" "$metainfo" &&
        grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo"; then
        pass "$name AppStream id and launcher"
    else
        fail "$name AppStream id or launcher"
    fi
    # Each screenshot's size as the metadata gives it is the picture's in docs/.
    while read -r width height picture; do
        size=$(file -b "$source/docs/$picture" | grep -o '[0-9]* x [0-9]*')
        if [[ $size == "$width x $height" ]]; then
            pass "$name screenshot $picture is $size"
        else
            fail "$name screenshot $picture: $width x $height in the metadata, '$size' in docs/"
        fi
    done < <(sed -n 's|.*<image type="[a-z]*" width="\([0-9]*\)" height="\([0-9]*\)">.*/docs/\(.*\)</image>|\1 \2 \3|p' "$metainfo")
    # A software centre drops a translation of the description that lacks any paragraph.
    english=$(grep -c '^ *<p>' "$metainfo")
    czech=$(grep -c '^ *<p xml:lang="cs">' "$metainfo")
    if ((english > 0 && czech == english)); then
        pass "$name description whole in Czech"
    else
        fail "$name description: $english paragraphs, $czech of them in Czech"
    fi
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
    if [[ -n $want && $(key "$file" 'Name\[cs\]') == "$want" ]]; then
        pass "$name Name[cs] is the caption"
    else
        fail "$name Name[cs] '$(key "$file" 'Name\[cs\]')' is not the caption '$want'"
    fi
    for k in Name GenericName 'GenericName\[cs\]' Comment 'Comment\[cs\]'; do
        [[ -n $(key "$file" "$k") ]] || fail "$name has no ${k//\\/}"
    done
    # The software centre shows the name the menu shows, in each language.
    metainfo=$prefix/share/metainfo/$app_id.metainfo.xml
    if [[ $(sed -n 's|^ *<name>\(.*\)</name>|\1|p' "$metainfo") == "$(key "$file" Name)" &&
        $(sed -n 's|^ *<name xml:lang="cs">\(.*\)</name>|\1|p' "$metainfo") == "$want" ]]; then
        pass "$name AppStream name is the menu's"
    else
        fail "$name AppStream name differs from Name"
    fi
    if [[ $(key "$file" Exec) == "$program" && -x $prefix/bin/$program ]]; then
        pass "$name Exec"
    else
        fail "$name Exec '$(key "$file" Exec)'"
    fi
    # The window's class, fixed by the program whatever its file is called.
    if [[ $(key "$file" StartupWMClass) == "$program" ]]; then
        pass "$name StartupWMClass"
    else
        fail "$name StartupWMClass '$(key "$file" StartupWMClass)'"
    fi
    if [[ $(key "$file" Terminal) == false ]]; then
        pass "$name Terminal=false"
    else
        fail "$name Terminal"
    fi
    if [[ $(key "$file" Categories) == "Education;Math;" ]]; then
        pass "$name Categories"
    else
        fail "$name Categories '$(key "$file" Categories)'"
    fi
    icon=$prefix/share/icons/hicolor/scalable/apps/$(key "$file" Icon).svg
    if [[ -f $icon ]] && grep -q '<svg' "$icon"; then
        pass "$name Icon names an installed SVG"
    else
        fail "$name Icon '$(key "$file" Icon)' not installed"
    fi
    if cmp -s "$icon" "$source/data/$name.svg"; then
        pass "$name icon is the window's"
    else
        fail "$name icon differs"
    fi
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
