#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Held keys on a real X server with its autorepeat on (a private Xvfb under
# openbox): the real program, driven with xdotool, followed through its trace.
#  1. Return held on START: the turn starts once, when the key is let go.
#  2. Space pressed during the turn and held past its end: the game goes on
#     (VÉGE, which has the focus then, is not pressed by the repeats).
# Usage: check-keys.sh PROGRAM
set -euo pipefail
program=$1
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/display.sh"

fail() {
    echo "FAIL: $*" >&2
    [ -s "$display_work/game.log" ] && sed 's/^/  program: /' "$display_work/game.log" >&2
    exit 1
}
export XDG_RUNTIME_DIR=$display_work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
display_xvfb 1280x1024x24
display_openbox
# Repeats from 300 ms on, 30 a second: a held second makes twenty of them.
xset r on
xset r rate 300 30
xset q | grep -q 'auto repeat:  on' || fail "the X server's autorepeat is off"

trace=$display_work/trace
display_spawn game env TAMBLIK_TRACE="$trace" QT_QUICK_BACKEND=software "$program"
game=$display_pid
traced() {
    local n
    n=$(grep -c " $1\$" "$trace" 2>/dev/null) || true
    echo "${n:-0}"
}
# At least N trace lines of WHAT.
seen() { [ "$(traced "$1")" -ge "$2" ]; }
now_us() { date +%s%6N; }
# The time of the first trace line of WHAT, in microseconds, or nothing.
first() { awk -v w="$1" '$2 == w && !f {print $1; f = 1}' "$trace"; }
display_wait 300 seen frame 1 || fail "no frame drawn"
win=$(xdotool search --sync --onlyvisible --name '^Quorvel - Tamblik!$' | head -n1)
xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowfocus --sync "$win"
# The focus on START, from the difficulty dial (a press on its centre does
# not turn it): Tab, Tab.
eval "$(xdotool getwindowgeometry --shell "$win")"
read -r dial_x dial_y < <(display_place "$trace" adDifficulty)
xdotool mousemove $((X + dial_x)) $((Y + dial_y)) click 1
xdotool key Tab Tab
sleep 0.3

# 1. Return held on START for 1.5 s.
xdotool keydown Return
sleep 1.5
let_go=$(now_us)
xdotool keyup Return
display_wait 100 seen game-start 1 || fail "START held and let go started no game"
started=$(first flip-start)
[ "$started" -ge "$let_go" ] || fail "the turn started $(((let_go - started) / 1000)) ms before Return was let go"
sleep 1
[ "$(traced flip-start)" -eq 1 ] || fail "Return held on START made $(traced flip-start) turns"
[ "$(traced game-stop)" -eq 0 ] || fail "the game ended by itself after START was held"
echo "Return held on START: one turn, started on the release"

# 2. Back to the menu with a tap on VÉGE, then START with a tap; Space is
# pressed during the turn and held 2 s past its end.
xdotool key space
display_wait 100 seen flip-end 2 || fail "VÉGE did not go back to the menu"
xdotool key Return
display_wait 50 seen flip-start 3 || fail "START did not turn again"
sleep 0.8
xdotool keydown space
display_wait 100 seen game-start 2 || fail "the second game did not start"
sleep 2
xdotool keyup space
sleep 1
[ "$(traced flip-start)" -eq 3 ] || fail "Space held across the turn's end pressed VÉGE"
[ "$(traced game-stop)" -eq 1 ] || fail "the game stopped with Space held across the turn's end"
kill -0 "$game" 2>/dev/null || fail "the program ended"
echo "Space held across the turn's end: the game goes on"
echo "Held keys OK"
