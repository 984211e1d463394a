#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Every script ends a failed step with a line that names the script, the line, the command and
# its exit status: each one sources scripts/lib/stop-reason.sh, and a failing step through it
# (plain, in a function, in a $(...), in a pipeline's first command) says so last.
# Usage: tst_stop_reason.sh <source dir>
set -uo pipefail
source=$(cd "$1" && pwd)
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

for script in "$source"/scripts/* "$source"/.ci/run; do
    [[ -f $script ]] || continue
    # shellcheck disable=SC2016 # the line as written, $(...) and all
    grep -q '^source "$(dirname "$0")/\(\.\./scripts/\)\?lib/stop-reason.sh"$' "$script" ||
        fail "${script#"$source"/} does not source lib/stop-reason.sh"
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/scripts"
ln -s "$source/scripts/lib" "$work/scripts/lib"
# Three words a case: its name, the failing line, and what the last line must say of it.
# shellcheck disable=SC2016 # the lines are the step's own, expanded when it runs
cases=(
    plain 'ls /nonexistent-dir' '`ls /nonexistent-dir` failed with exit status 2'
    function 'f() { false; }; f' '`false` failed with exit status 1'
    substitution 'x=$(exit 3)' '`x=$(exit 3)` failed with exit status 3'
    pipeline '(exit 4) | cat' '`(exit 4) | cat` failed with exit statuses 4 0'
)
for ((i = 0; i < ${#cases[@]}; i += 3)); do
    name=${cases[i]} body=${cases[i + 1]} want="scripts/step: line 3: ${cases[i + 2]}"
    # shellcheck disable=SC2016 # the step's text, expanded when it runs
    printf '#!/usr/bin/env bash\nsource "$(dirname "$0")/lib/stop-reason.sh"\n%s\necho not reached\n' \
        "$body" >"$work/scripts/step"
    status=0
    (cd "$work" && bash scripts/step >"$work/out" 2>&1) || status=$?
    last=$(tail -n 1 "$work/out")
    if ((status == 0)); then fail "$name: the script went on"
    elif [[ $last != "$want" ]]; then fail "$name: the last line is '$last', not '$want'"
    else echo "ok: $name"
    fi
done
exit $((failures > 0))
