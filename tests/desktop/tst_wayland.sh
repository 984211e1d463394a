#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The programs on a Wayland compositor (a headless Weston), with no X server to fall back to:
# each starts natively and keeps running, its window carrying its app id; and Sferon's window
# appears and calculates (tst_wayland_sferon).
# Usage: tst_wayland.sh <build dir> <tst_wayland_sferon>   exit 77: Weston or Qt's Wayland
# plugin is not installed
set -uo pipefail
build=$1 test_program=$2
# shellcheck source=../../scripts/lib/programs.sh
source "$(dirname "$0")/../../scripts/lib/programs.sh"

command -v weston >/dev/null || { echo "skipped: weston is not installed (Debian package weston)"; exit 77; }
plugins=$(qtpaths6 --plugin-dir 2>/dev/null || echo /usr/lib/x86_64-linux-gnu/qt6/plugins)
ls "$plugins"/platforms/libqwayland-*.so >/dev/null 2>&1 ||
    { echo "skipped: Qt's Wayland plugin is not installed (Debian package qt6-wayland)"; exit 77; }

failures=0
check() { # <what> <command...>
    local what=$1
    shift
    if "$@"; then echo "ok: $what"; else echo "FAIL: $what"; failures=$((failures + 1)); fi
}

work=$(mktemp -d)
chmod 700 "$work"
export XDG_RUNTIME_DIR=$work WAYLAND_DISPLAY=wayland-test
unset DISPLAY QT_QPA_PLATFORM
weston --backend=headless-backend.so --socket="$WAYLAND_DISPLAY" --idle-time=0 \
    --width=1024 --height=768 >"$work/weston.log" 2>&1 &
weston=$!
trap 'kill $weston 2>/dev/null; wait $weston 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 100); do
    [[ -S $work/$WAYLAND_DISPLAY ]] && break
    sleep 0.05
done
[[ -S $work/$WAYLAND_DISPLAY ]] || { cat "$work/weston.log"; echo "FAIL: weston did not start"; exit 1; }

mapfile -t entries < <(programs)
for entry in "${entries[@]}"; do
    read -r program dir app_id _ <<<"$entry"
    # Still running when `timeout` stops it (124); WAYLAND_DEBUG shows the requests it made.
    WAYLAND_DEBUG=client timeout 3 "$build/$dir/$program" >"$work/out" 2>"$work/err"
    rc=$?
    check "$program keeps running on Wayland (ended with $rc)" test $rc -eq 124
    check "$program app id" grep -q "set_app_id(\"$app_id\")" "$work/err"
    grep -v '^\[' "$work/err" | sed "s/^/$program: /"
done

# Under the asan preset: libwayland-client and the EGL driver Qt's plugin loads keep memory
# until exit; the leak check of our own code is the other window tests'.
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$test_program" ||
    failures=$((failures + 1))
echo "$failures failed"
exit $((failures > 0))
