#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# scripts/deb-src-entry on folders of apt sources, one case a folder under deb-src-entry/: the
# folder's files are apt's configuration; "expected" is the entry it must write, "expected-none"
# that it writes none, "expected-error" a text its error must hold. No root, no network.
# Usage: tst_deb_src_entry.sh <source dir>
set -uo pipefail
source=$(cd "$1" && pwd)
script=$source/scripts/deb-src-entry
failures=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for case in "$source"/tests/scripts/deb-src-entry/*/; do
    name=$(basename "$case")
    apt=$work/$name
    mkdir -p "$apt"
    (cd "$case" && find . -type f ! -name 'expected*' ! -name .keep -exec cp --parents {} "$apt" \;)
    written=$apt/sources.list.d/vector-geometry-deb-src.sources
    files() { (cd "$apt" && find . -type f | grep -vx ./sources.list.d/vector-geometry-deb-src.sources | sort); }
    before=$(files)
    status=0
    out=$(bash "$script" bookworm "$apt" 2>"$work/$name.err") || status=$?
    error=$(cat "$work/$name.err")
    # Nothing but our entry may be added, and no temporary file left, whatever happened.
    stray=$(comm -13 <(echo "$before") <(files))
    problem=""
    if [[ -f $case/expected-error ]]; then
        want=$(cat "$case/expected-error")
        if ((status == 0)); then problem="succeeded, an error was expected"
        elif [[ $error != *"$want"* ]]; then problem="error '$error' lacks '$want'"
        elif [[ -e $written ]]; then problem="wrote an entry although it failed"
        fi
    elif ((status != 0)); then
        problem="failed with $status: $error"
    elif [[ -f $case/expected-none ]]; then
        [[ -e $written ]] && problem="wrote an entry, none was wanted:$(printf '\n%s' "$(cat "$written")")"
        [[ -z $out ]] || problem="printed '$out' but writes nothing"
    elif [[ ! -f $written ]]; then
        problem="wrote no entry"
    elif ! diff -u "$case/expected" "$written" >"$work/$name.diff"; then
        problem="wrote another entry:$(printf '\n%s' "$(cat "$work/$name.diff")")"
    elif [[ $out != "$written" ]]; then
        problem="printed '$out', not the file it wrote"
    elif [[ $(stat -c %a "$written") != 644 ]]; then
        problem="the entry is not readable by all (mode $(stat -c %a "$written"))"
    fi
    [[ -z $stray ]] || problem+="${problem:+; }left behind: $stray"
    if [[ -n $problem ]]; then
        echo "FAIL: $name: $problem"
        failures=$((failures + 1))
    else
        echo "ok: $name"
    fi
done
exit $((failures > 0))
