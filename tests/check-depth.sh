#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The real program on an X display of 8 bits a pixel, which neither Qt Quick
# renderer can draw on: it says so in one line and exits with status 1, on the
# renderer it picks itself and on OpenGL asked for.
#   check-depth.sh PROGRAM
set -euo pipefail
program=$1
. "$(dirname "$0")/../scripts/display.sh"
display_xvfb 1280x1024x8
export XDG_RUNTIME_DIR=$display_work
chmod 700 "$display_work"

status=0
for renderer in chosen opengl; do
    choice=()
    [ "$renderer" = opengl ] && choice=(QSG_RHI_BACKEND=opengl)
    code=0
    env "${choice[@]}" timeout 30 "$program" >"$display_work/out" 2>"$display_work/err" || code=$?
    lines=$(wc -l <"$display_work/err")
    if [ "$code" -ne 1 ] || [ "$lines" -ne 1 ] ||
        ! grep -q "^tamblik: cannot draw on this display: its colour depth is 8 bits" "$display_work/err"; then
        echo "FAIL ($renderer): status $code, $lines lines on stderr:"
        head -5 "$display_work/err"
        status=1
    else
        echo "ok ($renderer): $(cat "$display_work/err")"
    fi
done
exit $status
