#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Checks that every file of the source tree states its copyright and licence
# (REUSE: a header in the file, or an entry in .reuse/dep5 for files that
# cannot carry one), and that each licence named has its text in LICENSES/.
# Files git ignores (the build folders) are left out, so the tree must be a
# git checkout; otherwise the check is skipped (exit 77).
# Usage: check-reuse.sh SOURCE_DIR
set -euo pipefail
src=$1

if ! git -C "$src" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    echo "SKIP: $src is not a git checkout, so its build output cannot be told from its sources"
    exit 77
fi

status=0
out=$(reuse --root "$src" lint 2>&1) || status=$?
echo "$out"
if [ "$status" -ne 0 ]; then
    # The files reuse lists under "have no copyright and licensing
    # information", "no licensing information" and the like.
    lacking=$(awk '/^The following files have no/ { on = 1; next } on && /^\* / { print "    " substr($0, 3); next } { on = 0 }' <<<"$out")
    if [ -n "$lacking" ]; then
        printf 'FAIL: reuse lint: these files state no copyright or no licence:\n%s\n' "$lacking" >&2
    else
        echo "FAIL: reuse lint (see its report above)" >&2
    fi
    cat >&2 <<'HELP'
A file of ours needs these two lines at its top, in its own comment syntax
(after a #! line, in XML after the <?xml ...?> line):
    SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
    SPDX-License-Identifier: GPL-3.0-or-later
for example "// ..." in C++ and QML, "# ..." in shell, Python and CMake.
A file that cannot carry a comment (a picture, JSON) goes into .reuse/dep5.
HELP
    exit 1
fi
echo "REUSE OK"
