# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Sourced by every script: a step that fails says so in the last line, with the script, the
# line, the command and its exit status, instead of a bare exit status. -E carries the trap
# into functions and subshells, so a failure inside a $(...) is named too.
set -Eeuo pipefail
stop_reason() { # <status> <line> <command> <the statuses of its pipeline>
    local status=$1 line=$2 command=$3 text
    shift 3
    if (($# > 1)); then
        # A pipeline: the command would be its last one only; the line as written says more.
        text=$(sed -n "${line}{s/^[[:space:]]*//;p;q}" "$0" 2>/dev/null || true)
        echo "$0: line $line: \`${text:-$command}\` failed with exit statuses $*" >&2
    else
        echo "$0: line $line: \`$command\` failed with exit status $status" >&2
    fi
}
trap 'stop_reason $? "$LINENO" "$BASH_COMMAND" "${PIPESTATUS[@]}"' ERR
