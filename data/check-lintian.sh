#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Lints the .deb that check-deb.sh left in WORK_DIR, info tags included, and
# fails on any error, warning or info tag: lintian's exit status only tells of
# errors. The one info tag an unoptimised build cannot help is the lack of
# fortified libc calls (glibc fortifies only optimised code); BUILD_KIND
# "optimised" allows none.
# Usage: check-lintian.sh WORK_DIR BUILD_KIND
set -euo pipefail
work=$1 kind=$2

fail() { echo "FAIL: $*" >&2; exit 1; }

debs=("$work"/*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then fail "expected one .deb in $work: ${debs[*]}"; fi
# Tags come on standard output; lintian's own notes (such as its warning
# about running as root) on standard error.
status=0
out=$(lintian --display-info --pedantic --fail-on none "${debs[0]}" 2>"$work/lintian.err") || status=$?
echo "$out"
cat "$work/lintian.err"
[ "$status" -eq 0 ] || fail "lintian exited with status $status"

allowed='^$'
if [ "$kind" != optimised ]; then allowed='^I: [^ ]+ hardening-no-fortify-functions '; fi
# E: errors, W: warnings, I: info; P: pedantic notes and N: explanations are
# shown but pass.
findings=$(grep -E '^[EWI]: ' <<<"$out" | grep -Ev "$allowed" || true)
[ -z "$findings" ] || fail "lintian reports:
$findings"
echo "lintian OK"
