#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
# SPDX-License-Identifier: GPL-3.0-or-later
#
# A short scripted game of the real program under valgrind memcheck, on a
# private X server under a window manager (openbox), with Qt Quick's software
# backend: START, clicks on the board, typing, VÉGE, START again, and a close of
# the window mid-game. Fails on any memory error whose innermost frames are in
# our code: our sources, or what Qt generates from them in the build folder
# (the C++ compiled from our QML, the meta-object code). Qt's and the system's
# own known errors are named in scripts/valgrind.supp.
#   scripts/valgrind.sh [BUILD_DIR]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$build" --target tamblik
log=$(realpath -m "$build/valgrind.log")

# shellcheck source=display.sh
. scripts/display.sh
display_xvfb 1280x1024x24
# A window manager answers the close as a desktop does.
display_openbox
trace=$display_work/trace
export XDG_RUNTIME_DIR=$display_work QT_QUICK_BACKEND=software QSG_RENDER_LOOP=basic
TAMBLIK_TRACE=$trace valgrind --tool=memcheck --log-file="$log" --num-callers=30 --fullpath-after= \
    -v --suppressions=scripts/valgrind.supp "$build/src/tamblik" &
pid=$!
display_adopt "$pid"

# Politely, as a window manager would: WM_DELETE_WINDOW.
close_window() { python3 tests/x11-message.py close "$1"; }

# The start makes and drops windows: take the shown one with the caption,
# once it answers.
win=""
for _ in $(seq 1 240); do
    for w in $(xdotool search --onlyvisible --name '^Quorvel - Tamblik!$' 2>/dev/null); do
        if xdotool getwindowgeometry "$w" >/dev/null 2>&1; then win=$w; break; fi
    done
    [ -n "$win" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.5
done
if [ -z "$win" ]; then
    echo "the window never came up"
    kill "$pid" 2>/dev/null || true
    exit 1
fi
# Where the controls are, as the program tells once it has drawn.
read -r start_x start_y < <(display_place "$trace" btnStart 2400)
read -r end_x end_y < <(display_place "$trace" btnEnd)
read -r dial_x dial_y < <(display_place "$trace" adDifficulty)
read -r board_x board_y < <(display_place "$trace" pnlGame)
sleep 5

click() { xdotool mousemove --window "$win" "$1" "$2" click 1; sleep "${3:-1}"; }
# START; the flip takes a while under valgrind.
click "$start_x" "$start_y" 15
# Clicks over the board's cells and some typing, whatever box is there: a
# 200-pixel grid about the board's middle.
for dy in -250 -50 150; do
    for dx in -250 -50 150; do
        click $((board_x + dx)) $((board_y + dy)) 0.3
        xdotool type --delay 50 "abcd"
    done
done
xdotool key Tab Tab space
sleep 15
# VÉGE, back on the menu, the dial (above its knob's centre) and START again.
click "$end_x" "$end_y" 15
click "$dial_x" $((dial_y - 15)) 2
xdotool key Right Right
click "$start_x" "$start_y" 15
click $((board_x - 50)) $((board_y - 50)) 1
xdotool type --delay 50 "xyz"
sleep 3
# A close can come before Qt is ready to take it (it is then dropped), so it
# is asked again until the program has ended.
closes=0
while kill -0 "$pid" 2>/dev/null && [ "$closes" -lt 40 ]; do
    close_window "$win" 2>/dev/null || true
    closes=$((closes + 1))
    for _ in $(seq 1 6); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.5
    done
done
if kill -0 "$pid" 2>/dev/null; then
    echo "the program did not end on $closes closes"
    kill "$pid"
    exit 1
fi
echo "closed after $closes close request(s)"
wait "$pid" || true

grep -E "ERROR SUMMARY|definitely lost|indirectly lost" "$log" || true
# An error is ours when one of its innermost frames is in our sources or in
# what Qt generates from them in the build folder: every stack reaches main,
# so deeper frames say nothing.
root=$(pwd)
build_abs=$(realpath "$build")
ours=$(awk -v src="$root/src/" -v gen="$build_abs/" '
    /^==[0-9]+== (Invalid (read|write|free)|Mismatched free|Use of uninitialised|Conditional jump|Syscall param|Source and destination overlap)/ {
        frames = 0; inblock = 1; hit = 0; next }
    inblock && /^==[0-9]+== +(at|by) / {
        if (frames < 4 && (index($0, src) > 0 || index($0, gen) > 0)) hit = 1
        frames++; next }
    inblock { if (hit) n++; inblock = 0 }
    END { print n + 0 }' "$log")
suppressed=$(grep -oE "used_suppression: +[0-9]+ [^ ]+" "$log" | awk '{print $3 " x" $2}' | paste -sd' ' || true)
[ -n "$suppressed" ] && echo "suppressed (Qt's and the system's own): $suppressed"
invalid=$(grep -cE "== Invalid (read|write)" "$log" || true)
echo "invalid reads/writes: $invalid in all, errors reaching our code: $ours (log: $log)"
[ "$ours" -eq 0 ]
