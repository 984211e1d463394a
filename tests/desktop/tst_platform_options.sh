#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs tst_platform_options under Wine without QT_QPA_PLATFORM and then with each value given,
# set where a Windows user sets it, in the user's environment (HKCU\Environment), in a prefix
# of its own so that no other test sees it.
# Usage: tst_platform_options.sh <wine-test> <build dir> <program> <value>...
set -euo pipefail
wine_test=$1 build=$2 program=$3
shift 3
dlls=$(cat "$build/wine-dlls")
own=$build/wine-platform-options
mkdir -p "$own"
reference=$own/default.png
rm -f "$reference" "$reference".differs.png
export WINEPREFIX=$own/wine WINEARCH=win64 WINEDEBUG=-all
unset QT_QPA_PLATFORM # from the prefix only
windows_name() { local p; p=$(realpath -m "$1"); echo "Z:${p//\//\\}"; }
# Set (or, empty, removed) before the next program starts: the registry reaches the disk, and
# the next process's environment, once the prefix's server has ended.
environment() {
    [[ -d $WINEPREFIX ]] || return 0 # wine-test makes it on the first run
    if [[ -n $1 ]]; then
        wine reg add 'HKCU\Environment' /v QT_QPA_PLATFORM /d "$1" /f >/dev/null
    else
        wine reg delete 'HKCU\Environment' /v QT_QPA_PLATFORM /f >/dev/null 2>&1 || true
    fi
    wineserver -w
}
status=0
for value in "" "$@"; do
    environment "$value"
    echo "== QT_QPA_PLATFORM=${value:-(not set)}"
    EXPECT_PLATFORM=$value REFERENCE=$(windows_name "$reference") "$wine_test" "$own" "$dlls" \
        --qtest "$own/log-${value//[:=]/_}.txt" --desktop "$program" || status=1
done
environment ""
exit $status
