#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Usage: tst_reproducible.sh <source dir> <build dir>
# Builds the two programs a second time, in a fresh build tree elsewhere (configured as the
# given one, without the tests), makes the zip and the installer from both trees and checks
# that each pair is the same bytes: nothing of the build's time or place gets into them.
set -euo pipefail
source=$1 build=$2
work=$(mktemp -d "$build/reproducible-test.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
cached() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }

cmake -S "$source" -B "$work/build" -G Ninja -DBUILD_TESTING=OFF \
    -DCMAKE_TOOLCHAIN_FILE="$(cached CMAKE_TOOLCHAIN_FILE)" \
    -DCMAKE_BUILD_TYPE="$(cached CMAKE_BUILD_TYPE)" \
    -DWINDOWS_DEPS_PREFIX="$(cached WINDOWS_DEPS_PREFIX)" \
    -DWARNINGS_AS_ERRORS="$(cached WARNINGS_AS_ERRORS)" >"$work/configure.log" 2>&1 ||
    { cat "$work/configure.log"; fail "the second build tree could not be configured"; }
cmake --build "$work/build" --parallel 4 >"$work/build.log" 2>&1 ||
    { tail -30 "$work/build.log"; fail "the second build failed"; }

for generator in ZIP NSIS; do
    for tree in first second; do
        dir=$build
        [[ $tree == second ]] && dir=$work/build
        "${CPACK:-cpack}" -G $generator --config "$dir/CPackConfig.cmake" \
            -B "$work/$generator-$tree" >/dev/null
    done
    first=$(ls "$work/$generator-first"/vector-geometry-*)
    second=$(ls "$work/$generator-second"/vector-geometry-*)
    cmp -s "$first" "$second" || fail "the $generator packages of two builds differ:
$(sha256sum "$first" "$second")"
    echo "$(basename "$first") from two builds ($build, $work/build):" \
        "sha256 $(sha256sum <"$first" | cut -c1-64) both times"
done
echo "1 passed, 0 failed"
