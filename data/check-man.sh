#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Renders the manual page as man does for a terminal, with groff's warnings
# on, and fails on any message: man itself exits 0 on a broken page.
# Usage: check-man.sh PAGE
set -euo pipefail
page=$1

fail() { echo "FAIL: $*" >&2; exit 1; }

text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>/dev/null) || fail "man cannot render $page"
messages=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
[ -z "$messages" ] || fail "man -l $page:
$messages"
grep -q '^NAME' <<<"$text" || fail "$page renders without a NAME section"
echo "$text"
echo "manual page OK"
