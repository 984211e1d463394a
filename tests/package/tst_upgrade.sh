#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Usage: tst_upgrade.sh <build dir> <source dir>
# The Debian package's life on a user's machine: this tree's package at the previous release's
# version (data/changelog) and at its own, installed by dpkg onto a clean root that knows of
# the host's packages only those ours depends on. The old one installed, upgraded to the new one
# while a Sferon started from it keeps running, downgraded again, removed and purged. After each
# step dpkg's record and the files on disk agree, and after the purge nothing of ours is left.
# Exit status 77 (reported as skipped): not root, or a tool the package needs is not installed.
set -euo pipefail
build=$1 source=$2

# shellcheck source=../support/checks.sh
source "$source/tests/support/checks.sh"
need dpkg-shlibdeps dpkg-dev
need dpkg-parsechangelog dpkg-dev
need file file
[[ $(id -u) == 0 ]] || { echo "skipped: dpkg installs only as root"; exit 77; }


work=$(mktemp -d)
pids=()
trap 'kill "${pids[@]}" 2>/dev/null || true; rm -rf "$work"' EXIT

new=$(dpkg-parsechangelog -l "$source/data/changelog" -S Version)
old=$(dpkg-parsechangelog -l "$source/data/changelog" -o 1 -c 1 -S Version)
[[ -n $old ]] || { echo "FAIL: data/changelog has no release before $new"; exit 1; }
declare -A deb
for version in "$old" "$new"; do
    "${CPACK:-cpack}" -G DEB --config "$build/CPackConfig.cmake" -B "$work/$version" \
        -D CPACK_PACKAGE_VERSION="$version" >"$work/cpack.log" 2>&1 || {
        cat "$work/cpack.log"
        exit 1
    }
    deb[$version]=$(ls "$work/$version"/*.deb)
done

# The clean root: dpkg's database holds the host's record of each package ours depends on
# (with an empty file list), so that dpkg checks the dependencies as on the host.
root=$work/root admin=$work/root/var/lib/dpkg
mkdir -p "$admin"/{info,updates,triggers}
touch "$admin"/{status,available}
arch=$(dpkg --print-architecture)
for name in $(dpkg-deb -f "${deb[$new]}" Depends | tr ',|' '\n' | sed 's/(.*)//; s/ //g' | sort -u); do
    for query in "$name:$arch" "$name"; do
        dpkg-query -s "$query" >>"$admin/status" 2>/dev/null || continue
        echo >>"$admin/status"
        touch "$admin/info/$(dpkg-query -W -f='${binary:Package}' "$query").list"
        break
    done
done
dpkg=(dpkg --root="$root")

# What a step leaves: dpkg's version and status, and each file's inode.
field() { { "${dpkg[@]}" -s vector-geometry 2>/dev/null || true; } | sed -n "s/^$1: //p"; }
status() { local s; s=$(field Status); echo "${s:-not installed}"; }
version() { field Version; }
files() {
    { "${dpkg[@]}" -L vector-geometry 2>/dev/null || true; } | while read -r path; do
        if [[ -f $root$path ]]; then stat -c '%i %n' "$root$path"; fi
    done
}
ours() { find "$root" -mindepth 1 ! -path "$root/var" ! -path "$root/var/lib" ! -path "$admin" ! -path "$admin/*"; }
sferon=$root/usr/bin/Sferon

# A step: dpkg installs <version>; what is on disk is that package, every file written anew.
step() { # <row> <version>
    local row=$1 version=$2 before after
    before=$(files)
    "${dpkg[@]}" -i "${deb[$version]}" >"$work/dpkg.log" 2>&1 || {
        cat "$work/dpkg.log"
        fail "$row: dpkg -i failed"
        return
    }
    after=$(files)
    local count
    count=$(wc -l <<<"$after")
    if [[ $(status) == "install ok installed" && $(version) == "$version" ]]; then
        pass "$row: dpkg -s: $(status), version $(version)"
    else
        fail "$row: dpkg -s: '$(status)', version '$(version)', not $version installed"
    fi
    # Every file as the package has it (dpkg's checksums), each replaced, none kept in place.
    local verify
    verify=$("${dpkg[@]}" --verify vector-geometry 2>&1)
    if [[ -z $verify && $count -gt 10 ]]; then
        pass "$row: $count files, each as in the package"
    else
        fail "$row: $count files, dpkg --verify: $verify"
    fi
    if [[ -n $before ]]; then
        local kept
        kept=$(comm -12 <(sort <<<"$before") <(sort <<<"$after") | wc -l)
        if ((kept == 0)); then
            pass "$row: every file replaced"
        else
            fail "$row: $kept files left in place"
        fi
    fi
}

step "install $old" "$old"

# A Sferon started from the old package, running through the upgrade.
QT_QPA_PLATFORM=offscreen "$sferon" </dev/null >"$work/sferon.log" 2>&1 &
pids+=($!)
running=$!
sleep 1
kill -0 $running 2>/dev/null || fail "Sferon $old did not start: $(cat "$work/sferon.log")"
started=$(stat -L -c %i /proc/$running/exe)

step "upgrade $old -> $new" "$new"
sleep 1
if kill -0 $running 2>/dev/null; then
    pass "upgrade: the Sferon started before it still runs (pid $running)"
else
    fail "upgrade: the Sferon started before it ended: $(cat "$work/sferon.log")"
fi
[[ $(stat -L -c %i /proc/$running/exe 2>/dev/null) == "$started" ]] ||
    fail "upgrade: the running Sferon's program file changed under it"
# The next start is the new file (the same bytes as the old one, both built from this tree: it
# is told by its inode).
QT_QPA_PLATFORM=offscreen "$sferon" </dev/null >/dev/null 2>&1 &
pids+=($!)
sleep 1
next=$(stat -L -c %i /proc/$!/exe 2>/dev/null || echo none)
if [[ $next == $(stat -c %i "$sferon") && $next != "$started" ]]; then
    pass "upgrade: the next start is the new file (inode $next, the running one $started; $("$sferon" --version))"
else
    fail "upgrade: the next start runs inode $next, the new file is $(stat -c %i "$sferon"), the old $started"
fi
kill "${pids[@]}" 2>/dev/null || true
wait 2>/dev/null || true
pids=()

step "downgrade $new -> $old" "$old"

"${dpkg[@]}" -r vector-geometry >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "dpkg -r failed"; }
left=$(ours)
if [[ -z $left ]]; then
    pass "remove: dpkg -s: $(status), no file of ours left"
else
    fail "remove: left behind: $left"
fi
"${dpkg[@]}" -P vector-geometry >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "dpkg -P failed"; }
left=$(
    ours
    for file in "$admin"/info/vector-geometry.*; do
        if [[ -e $file ]]; then basename "$file"; fi
    done
)
if [[ -z $left && $(status) == "not installed" ]]; then
    pass "purge: dpkg knows no vector-geometry, nothing of ours left"
else
    fail "purge: status '$(status)', left behind: $left"
fi

exit $((failures > 0))
