# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# What the package and install tests share: a tool they need (else skipped, exit status 77),
# and checks that count failures and let the script go on, so that one run lists them all.
# The script ends with `exit $((failures > 0))`.
failures=0
need() { # <command> <Debian package>
    command -v "$1" >/dev/null || { echo "skipped: $1 is not installed (Debian package $2)"; exit 77; }
}
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
pass() { echo "ok: $*"; }
