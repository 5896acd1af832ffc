#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Orca itself over a real AT-SPI bus while a game is played: a private Xvfb
# with openbox, a private session bus, a home of its own for Orca's settings,
# then orca_play.py (see there for what must be said).
# Usage: check-orca.sh PROGRAM
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=$1
command -v orca >/dev/null || { echo "SKIP: Orca is not installed"; exit 77; }

. "$here/../scripts/display.sh"
display_xvfb 1280x1024x24
display_openbox

# Orca keeps its settings under the home; the defaults are what a new user gets.
export HOME=$display_work/home XDG_CONFIG_HOME=$display_work/home/.config
export XDG_DATA_HOME=$display_work/home/.local/share XDG_RUNTIME_DIR=$display_work/runtime
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"
mkdir -m 700 "$XDG_RUNTIME_DIR"
status=0
dbus-run-session -- /usr/bin/python3 "$here/orca_play.py" "$program" "$display_work" || status=$?
if [ "$status" -ne 0 ] && [ -f "$display_work/orca.log" ]; then
    echo "== what Orca's log says it spoke"
    grep -a "SPEECH OUTPUT" "$display_work/orca.log" | tail -n 40 || true
fi
exit "$status"
