#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the build tree into a temporary prefix (mode "tree") or builds the Debian package
# (mode "deb") and checks what a desktop gets: the two programs, a valid launcher entry for each
# whose name is the window's caption, and the icon it names.
# Usage: tst_install.sh tree|deb <build dir> <source dir>
set -euo pipefail
mode=$1 build=$2 source=$3

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
pass() { echo "ok: $*"; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

expected=(
    bin/Sferon
    bin/Vektum
    share/applications/sferon.desktop
    share/applications/vektum.desktop
    share/icons/hicolor/scalable/apps/sferon.svg
    share/icons/hicolor/scalable/apps/vektum.svg
)

case "$mode" in
tree)
    prefix=$work/prefix
    "${CMAKE:-cmake}" --install "$build" --prefix "$prefix" >"$work/install.log"
    ;;
deb)
    "${CPACK:-cpack}" -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 || {
        cat "$work/cpack.log"
        exit 1
    }
    debs=("$work"/out/*.deb)
    [[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || { echo "FAIL: no single .deb"; exit 1; }
    deb=${debs[0]}
    echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes"
    [[ $(dpkg-deb -f "$deb" Package) == vector-geometry ]] && pass "package name" || fail "package name"
    [[ $(dpkg-deb -f "$deb" Maintainer) == *@* ]] && pass "maintainer" || fail "maintainer"
    depends=$(dpkg-deb -f "$deb" Depends)
    echo "Depends: $depends"
    # Found by dpkg-shlibdeps, and the plugins and the face loaded at run time.
    for dep in libc6 libqt6core6 libqt6gui6 libqt6widgets6 libstdc++6 libqt6svg6 qt6-qpa-plugins \
        fonts-liberation2; do
        [[ ", $depends," == *", $dep "* || ", $depends," == *", $dep,"* ]] && pass "depends on $dep" ||
            fail "depends on $dep"
    done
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

for program in Sferon Vektum; do
    [[ -x $prefix/bin/$program ]] && pass "$program is executable" || fail "$program is not executable"
done

# The caption a window definition gives its form.
caption() {
    sed -n '/<property name="Caption">/{n;s|.*<string[^>]*>\(.*\)</string>.*|\1|p;q}' "$1"
}
# The value of a key in a desktop entry.
key() { sed -n "s/^$2=//p" "$1" | head -1; }

for entry in sferon:Sferon:intersection vektum:Vektum:vectorsum; do
    IFS=: read -r id program dir <<<"$entry"
    file=$prefix/share/applications/$id.desktop
    [[ -f $file ]] || continue
    if out=$(desktop-file-validate "$file" 2>&1) && [[ -z $out ]]; then
        pass "$id.desktop validates"
    else
        fail "$id.desktop: ${out:-desktop-file-validate failed}"
    fi
    want=$(caption "$source/$dir/form1.ui")
    [[ -n $want && $(key "$file" Name) == "$want" ]] && pass "$id Name is the caption" ||
        fail "$id Name '$(key "$file" Name)' is not the caption '$want'"
    [[ -n $(key "$file" Comment) ]] && pass "$id has a Comment" || fail "$id has no Comment"
    [[ $(key "$file" Exec) == "$program" && -x $prefix/bin/$program ]] && pass "$id Exec" ||
        fail "$id Exec '$(key "$file" Exec)'"
    [[ $(key "$file" Terminal) == false ]] && pass "$id Terminal=false" || fail "$id Terminal"
    [[ $(key "$file" Categories) == "Education;Math;" ]] && pass "$id Categories" ||
        fail "$id Categories '$(key "$file" Categories)'"
    icon=$prefix/share/icons/hicolor/scalable/apps/$(key "$file" Icon).svg
    [[ -f $icon ]] && grep -q '<svg' "$icon" && pass "$id Icon names an installed SVG" ||
        fail "$id Icon '$(key "$file" Icon)' not installed"
    cmp -s "$icon" "$source/data/$id.svg" && pass "$id icon is the window's" || fail "$id icon differs"
done

# The installed programs start and keep running until closed (offscreen: no display needed):
# still running when `timeout` stops them, which it reports as 124.
declare -A started
for program in Sferon Vektum; do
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
