#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The built programs as a user starts them: the command line, no display, and (mode x11) the
# names a desktop sees on a real X server, started through a lower-case link with Qt's own
# options, which the programs ignore.
# Usage: tst_start.sh plain|x11 <build dir>     exit 77: a tool this mode needs is missing
set -uo pipefail
mode=$1 build=$2
# shellcheck source=../../scripts/lib/programs.sh
source "$(dirname "$0")/../../scripts/lib/programs.sh"
mapfile -t entries < <(programs)

failures=0
check() { # <what> <command...>: passes when the command succeeds
    local what=$1
    shift
    if "$@"; then echo "ok: $what"; else echo "FAIL: $what"; failures=$((failures + 1)); fi
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# window_id <pattern> <tries>: the first X window whose line in the tree holds the pattern,
# waited for up to <tries> tenths of a second; empty if none came.
window_id() {
    local id=
    for _ in $(seq "$2"); do
        id=$(LC_ALL=C.UTF-8 xwininfo -root -tree | grep -F "$1" | awk '{print $1}' | head -1)
        [[ -n $id ]] && break
        sleep 0.1
    done
    echo "$id"
}

# without_wayland <program file>: prints the path of a copy of it whose qt.conf gives Qt a plugin
# directory with X11's platform plugin only, as where qt6-wayland is not installed.
without_wayland() {
    local copy
    copy=$work/no-wayland-$(basename "$1")
    mkdir -p "$copy/plugins/platforms"
    cp "$1" "$copy/"
    ln -sf "$(qtpaths6 --plugin-dir)/platforms/libqxcb.so" "$copy/plugins/platforms/"
    printf '[Paths]\nPlugins = %s\n' "$copy/plugins" >"$copy/qt.conf"
    echo "$copy/$(basename "$1")"
}

case "$mode" in
plain)
    for entry in "${entries[@]}"; do
        read -r program dir _ <<<"$entry"
        exe=$build/$dir/$program
        for option in --help --version; do
            # No display is needed to answer, and other arguments do not matter.
            env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$exe" -reverse "$option" x \
                >"$work/out" 2>"$work/err"
            rc=$?
            check "$program $option exits 0" test $rc -eq 0
            check "$program $option writes nothing on stderr" test ! -s "$work/err"
        done
        # A text that cannot be written is a failure, said in one line: to a full disk, or to a
        # standard output closed at the start (which the program reopens on /dev/null).
        for option in --help --version; do
            for output in "a full disk:No space left on device" "a closed output:Bad file descriptor"; do
                IFS=: read -r where reason <<<"$output"
                if [[ $where == "a full disk" ]]; then
                    "$exe" "$option" >/dev/full 2>"$work/err"
                else
                    "$exe" "$option" >&- 2>"$work/err"
                fi
                rc=$?
                check "$program $option to $where exits 1 (got $rc)" test $rc -eq 1
                check "$program $option to $where says so in one line" \
                    test "$(cat "$work/err")" == "$program: cannot write to standard output: $reason"
            done
            # Other streams closed are no matter: the text is written.
            "$exe" "$option" <&- 2>&- >"$work/out"
            rc=$?
            check "$program $option with standard input and error closed exits 0 (got $rc)" test $rc -eq 0
            check "$program $option with standard input and error closed writes its text" test -s "$work/out"
        done
        "$exe" --help >"$work/out" 2>&1
        check "$program --help starts with its usage" grep -qx "Usage: $program" "$work/out"
        "$exe" --version >"$work/out" 2>&1
        check "$program --version" grep -qE "^$program [0-9]+\.[0-9]+\.[0-9]+$" "$work/out"

        env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$exe" >"$work/out" 2>"$work/err"
        rc=$?
        check "$program without a display exits 1 (got $rc)" test $rc -eq 1
        check "$program without a display says so in one line" test "$(cat "$work/err")" == \
            "$program: cannot open a window: no display (DISPLAY or WAYLAND_DISPLAY is not set)"

        # Started with no fonts at all: the warning says so instead of naming an empty face.
        printf '<?xml version="1.0"?>\n<fontconfig><cachedir>%s</cachedir></fontconfig>\n' \
            "$work/fc-cache" >"$work/no-fonts.conf"
        FONTCONFIG_FILE="$work/no-fonts.conf" QT_QPA_PLATFORM=offscreen timeout 5 "$exe" \
            >"$work/out" 2>"$work/err"
        check "$program without fonts warns of it" \
            grep -q "^$program: the typeface Liberation Sans is not installed .*fontconfig has no other face" "$work/err"
        check "$program without fonts names no empty face" bash -c "! grep -q 'drawn in  instead' '$work/err'"

        # A display named but not there: Qt's own failure, in one line of ours.
        for display in DISPLAY=:31999 WAYLAND_DISPLAY=wayland-missing; do
            env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$work" \
                "$display" "$exe" >"$work/out" 2>"$work/err"
            rc=$?
            check "$program with $display exits 1 (got $rc)" test $rc -eq 1
            check "$program with $display: one line" test "$(wc -l <"$work/err")" -eq 1
            check "$program with $display names it" \
                grep -q "^$program: cannot open a window: .*${display}" "$work/err"
        done
        # Qt's Wayland plugin missing too: named with its package.
        env -u DISPLAY -u QT_QPA_PLATFORM WAYLAND_DISPLAY=wayland-missing XDG_RUNTIME_DIR="$work" \
            "$(without_wayland "$exe")" >"$work/out" 2>"$work/err"
        check "$program without Qt's Wayland plugin names its package" \
            grep -q "Qt's Wayland plugin is not installed (Debian package qt6-wayland)" "$work/err"
    done
    ;;
x11)
    for tool in Xvfb:xvfb xprop:x11-utils xwininfo:x11-utils; do
        command -v ${tool%:*} >/dev/null ||
            { echo "skipped: ${tool%:*} is not installed (Debian package ${tool#*:})"; exit 77; }
    done
    # One X server for all the checks, on a display number it picks itself (no race with the
    # other tests' servers). -noreset: when its last client leaves, Xvfb would reset, and a
    # program connecting just then loses its connection (Qt then exits with status 1).
    Xvfb -displayfd 3 -screen 0 1024x768x24 -noreset -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
    xvfb=$!
    trap 'kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null; rm -rf "$work"' EXIT
    for _ in $(seq 100); do
        [[ -s $work/display ]] && break
        sleep 0.1
    done
    [[ -s $work/display ]] || { cat "$work/xvfb.log"; echo "FAIL: Xvfb did not start"; exit 1; }
    DISPLAY=:$(cat "$work/display")
    export DISPLAY
    unset WAYLAND_DISPLAY QT_QPA_PLATFORM

    for entry in "${entries[@]}"; do
        read -r program dir _ <<<"$entry"
        caption=$(program_caption "$dir")
        ln -s "$(realpath "$build/$dir/$program")" "$work/${program,,}"
        "$work/${program,,}" -reverse -qwindowtitle Jiny -name jiny -platform offscreen \
            >"$work/out" 2>"$work/err" &
        started=$!
        id=$(window_id '": ("' 300) # the first window with a class is the program's
        # xprop escapes UTF-8 unless its own locale is a UTF-8 one, whatever the caller has set.
        props=$([[ -n $id ]] && LC_ALL=C.UTF-8 xprop -id "$id" WM_CLASS _NET_WM_NAME _NET_WM_ICON_NAME)
        kill $started
        wait $started 2>/dev/null
        echo "$props"
        check "$program WM_CLASS" grep -qx "WM_CLASS(STRING) = \"$program\", \"$program\"" <<<"$props"
        check "$program caption" grep -qxF "_NET_WM_NAME(UTF8_STRING) = \"$caption\"" <<<"$props"
        check "$program icon name" grep -qx "_NET_WM_ICON_NAME(UTF8_STRING) = \"$program\"" <<<"$props"

        # Started with standard error closed, as a careless script does: the display connection
        # must not take its place. The window opens (still running when `timeout` stops it).
        # Without a session bus, none is started for the program and none outlives it.
        mkdir -p "$work/home-$program" "$work/runtime-$program"
        # shellcheck disable=SC2016 # $0 is the program, for that bash
        env -u DBUS_SESSION_BUS_ADDRESS HOME="$work/home-$program" \
            XDG_RUNTIME_DIR="$work/runtime-$program" \
            timeout 5 bash -c 'exec 2>&-; exec "$0"' "$build/$dir/$program" >"$work/out" &
        started=$!
        id=$(window_id "\"$caption\"" 40)
        wait $started
        rc=$?
        check "$program with standard error closed opens its window" test -n "$id"
        check "$program with standard error closed runs on ($rc)" test $rc -eq 124
        check "$program without a session bus starts none" test ! -e "$work/home-$program/.dbus"

        # A Wayland display named but gone, or Qt's Wayland plugin not installed: X11 serves,
        # without a word. Still running when `timeout` stops it (124).
        for exe in "$build/$dir/$program" "$(without_wayland "$build/$dir/$program")"; do
            env WAYLAND_DISPLAY=wayland-gone XDG_RUNTIME_DIR="$work" timeout 3 "$exe" \
                >"$work/out" 2>"$work/err"
            rc=$?
            plugins=${exe#"$build/$dir/$program"}
            check "$program falls back to X11${plugins:+ without the Wayland plugin} ($rc)" test $rc -eq 124
            check "$program says nothing of it" test ! -s "$work/err"
            cat "$work/err"
        done
    done
    ;;
esac
echo "$failures failed"
exit $((failures > 0))
