#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The program under a real Wayland compositor: weston on its X11 backend in a
# private Xvfb, with XWayland, all started here. Weston's window lies at the
# corner of the Xvfb screen, so the Xvfb's pointer is weston's.
#  1. As Qt chooses by itself on a Wayland desktop (QT_QPA_PLATFORM unset): the
#     game runs through XWayland; a maximise request, title double-clicks, the
#     turn by a click on START, and a close through the frame, status 0.
#  2. On Wayland as asked (QT_QPA_PLATFORM=wayland): clicks where Qt's own
#     title bar has its maximise button, a title double-click, the turn,
#     SIGTERM (status 0); then weston killed under it (one line, status 1).
# Usage: check-wayland.sh PROGRAM
set -euo pipefail
program=$1
here=$(cd "$(dirname "$0")" && pwd)

# Debian 12's Xwayland sometimes dies on its own while weston resizes a window
# ("request could not be marshaled: can't send file descriptor"), taking every
# X client with it. That is the server's fault, told by its own message: such
# a run is made once more, and counts when it happens again.
if [ -z "${WAYLAND_CHECK_RUN:-}" ]; then
    status=0
    WAYLAND_CHECK_RUN=1 "$0" "$@" || status=$?
    if [ "$status" -eq 3 ]; then
        echo "Xwayland died by itself; once more"
        status=0
        WAYLAND_CHECK_RUN=2 "$0" "$@" || status=$?
    fi
    exit "$status"
fi

# shellcheck source=../scripts/display.sh
. "$here/../scripts/display.sh"
work=$display_work
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
fail() {
    echo "FAIL: $*" >&2
    [ -s "$work/err" ] && sed 's/^/  program: /' "$work/err" >&2
    [ -s "$work/weston.log" ] && tail -n5 "$work/weston.log" | sed 's/^/  weston: /' >&2
    if grep -q "can't send file descriptor" "$work/weston.err" 2>/dev/null; then
        echo "  Xwayland: $(grep -m1 "can't send file descriptor" "$work/weston.err")" >&2
        [ "$WAYLAND_CHECK_RUN" = 1 ] && exit 3
    fi
    exit 1
}
waitfor() { # TRIES CONDITION...
    local tries=$1
    shift
    for _ in $(seq "$tries"); do "$@" && return 0; sleep 0.1; done
    return 1
}

display_xvfb 1280x1024x24 || fail "Xvfb did not start"
host=$DISPLAY

# No idle lock screen: the game sits still while the test looks at it.
DISPLAY=$host weston --backend=x11-backend.so --width=1200 --height=950 --use-pixman \
    --socket=tamblik-test --no-config --idle-time=0 --xwayland --log="$work/weston.log" \
    >/dev/null 2>"$work/weston.err" &
weston=$!
display_adopt "$weston"
waitfor 300 grep -q "xserver listening on display" "$work/weston.log" ||
    fail "weston did not start with XWayland"
waitfor 100 test -S "$XDG_RUNTIME_DIR/tamblik-test" || fail "no Wayland socket"
xwayland=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$work/weston.log")
# Weston's X11 backend moves its pointer by the Xvfb pointer's steps. Started
# under a pointer already there, it has kept its own off by a fixed offset,
# and every click then landed elsewhere (the panel's launcher opened
# terminals). Out of its window and back in, it is told where the pointer is.
DISPLAY=$host xdotool mousemove 1250 1000
sleep 0.2
DISPLAY=$host xdotool mousemove 600 500
sleep 0.2
desktop=(WAYLAND_DISPLAY=tamblik-test DISPLAY="$xwayland" XDG_SESSION_TYPE=wayland)

# Starts the program with the given environment and waits for its first frame.
start() {
    rm -f "$work/trace"
    env -u QT_QPA_PLATFORM "${desktop[@]}" "$@" TAMBLIK_TRACE="$work/trace" "$program" \
        >"$work/out" 2>"$work/err" </dev/null &
    pid=$!
    display_adopt "$pid"
    waitfor 600 traced frame || fail "no frame drawn (${*})"
}
ended() { ! kill -0 "$pid" 2>/dev/null; }
alive() { kill -0 "$pid" 2>/dev/null || fail "the program ended: $1"; }
traced() { grep -q " $1\$" "$work/trace" 2>/dev/null; }
ends_with() {
    local want=$1 what=$2 status=0
    waitfor 300 ended || fail "$what: still running after 30 s"
    wait "$pid" || status=$?
    [ "$status" -eq "$want" ] || fail "$what: status $status, not $want"
    echo "$what: status $status"
}
click() { DISPLAY=$host xdotool mousemove "$1" "$2" click "${3:-1}"; }
doubleclick() { DISPLAY=$host xdotool mousemove "$1" "$2" click --repeat 2 --delay 120 1; }
# Plays the turn: START at its place in the window whose content starts at X Y.
turn() {
    # Weston hands a press to the window under the pointer only once it has
    # seen the pointer arrive there: move first, then press. A press it still
    # dropped starts no turn, and is made again.
    local start_x start_y
    read -r start_x start_y < <(display_place "$work/trace" btnStart) ||
        fail "the trace tells no place of START"
    DISPLAY=$host xdotool mousemove $(($1 + start_x)) $(($2 + start_y))
    # Over an X11 window, XWayland's pointer is weston's.
    if [ -n "${3:-}" ]; then
        local at
        at=$(DISPLAY=$host xdotool getmouselocation | cut -d' ' -f1-2)
        waitfor 20 test "$(DISPLAY=$xwayland xdotool getmouselocation | cut -d' ' -f1-2)" = "$at" ||
            fail "weston's pointer is not where the Xvfb's is ($at)"
    fi
    for _ in 1 2 3; do
        sleep 0.3
        DISPLAY=$host xdotool click 1
        waitfor 30 traced flip-start && break
    done
    waitfor 100 traced game-start || fail "START did not start a game"
    echo "the turn: $(grep -cE ' frame$' "$work/trace") frames in all, game started"
}

# 1. Through XWayland, as the program chooses.
start
win=$(DISPLAY=$xwayland xdotool search --onlyvisible --name '^Quorvel - Tamblik!$' | head -n1)
[ -n "$win" ] || fail "no X11 window on XWayland: the program did not choose X11"
# Where the content lies, in XWayland's (and so weston's and the Xvfb's) pixels.
geometry() {
    DISPLAY=$xwayland xwininfo -id "$win" |
        awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
             /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}'
}
# Weston's window manager moves and resizes a window a while after it is
# asked: read the geometry once it has held still for half a second.
settled() {
    local last="" now
    for _ in $(seq 20); do
        now=$(geometry)
        [ "$now" = "$last" ] && break
        last=$now
        sleep 0.5
    done
    echo "$now"
}
read -r x y w h < <(settled)
echo "XWayland window at $x,$y, $w x $h"
[ "$w.$h" = "797.716" ] || fail "the window is $w x $h, not 797 x 716"
DISPLAY=$xwayland "$here/x11-message.py" maximize "$win"
alive "after a maximise request"
read -r x y w h < <(settled)
echo "after a maximise request: $x,$y, $w x $h"
# Weston grants the request whatever the size hints. The game must not fight
# it over the size (they once traded sizes for good, until Xwayland died):
# the window holds still, and so does the game, drawing next to nothing.
frames() { grep -cE ' frame$' "$work/trace"; }
before=$(frames)
sleep 2
read -r x2 y2 w2 h2 < <(geometry)
[ "$x2.$y2.$w2.$h2" = "$x.$y.$w.$h" ] || fail "after a maximise request the window keeps changing"
drawn=$(($(frames) - before))
[ "$drawn" -le 10 ] || fail "after a maximise request the game drew $drawn frames in 2 s, still"
# A title double-click maximises too, but tells the window nothing of it: the
# game must live through it and through the way back, and stay playable.
doubleclick $((x + 398)) $((y - 12))
alive "after a title double-click"
read -r x y w h < <(settled)
echo "after a title double-click: $x,$y, $w x $h"
doubleclick $((x + 398)) $((y - 12))
alive "after a second title double-click"
read -r x y w h < <(settled)
turn "$x" "$y" x11
alive "after the turn"
# Closing through the frame, as its close button does; a close that comes
# while Qt is busy is asked again.
for _ in $(seq 10); do
    kill -0 "$pid" 2>/dev/null || break
    DISPLAY=$xwayland "$here/x11-message.py" close "$win" 2>/dev/null || true
    waitfor 30 ended || true
done
ends_with 0 "XWayland, closed"

# 2. Native Wayland, as asked. Mesa's software OpenGL draws a window without
# Qt's title bar askew on Wayland; Qt Quick's software renderer draws it right.
start QT_QPA_PLATFORM=wayland QT_QUICK_BACKEND=software
[ -z "$(DISPLAY=$xwayland xdotool search --name '^Quorvel - Tamblik!$' 2>/dev/null)" ] ||
    fail "QT_QPA_PLATFORM=wayland ran on X11"
# Weston places a new window where it likes: find the content's first row,
# the top of the menu's background (#bfe3ff), on the screen. The program's
# first frame reaches the screen when weston next repaints, a while later on
# a busy machine, and weston may show a new window on its way in (once seen
# 150 pixels off its place): look until two looks agree.
last=""
for _ in $(seq 30); do
    DISPLAY=$host import -window root "$work/shot.png"
    read -r x y < <(convert "$work/shot.png" -depth 8 rgb:- | python3 -c '
import sys
data, width = sys.stdin.buffer.read(), 1280
at = data.find(bytes([0xbf, 0xe3, 0xff]) * 700)
print(-1, -1) if at < 0 else print((at % (width * 3)) // 3, at // (width * 3))')
    [ "$x" -ge 0 ] && [ "$x,$y" = "$last" ] && break
    last=$x,$y
    sleep 0.3
done
[ "$x" -ge 0 ] || fail "the game's window is not on the screen"
echo "Wayland window content at $x,$y"
# Where Qt's own title bar (30 pixels high) would have its maximise button:
# a click there ended the connection with a protocol error.
click $((x + 797 - 36)) $((y - 15))
sleep 0.5
doubleclick $((x + 398)) $((y - 15))
sleep 1
alive "after clicks on the title bar's place"
turn "$x" "$y"
alive "after the turn"
# Weston's own keys maximise and make full screen (Super+Shift+M, +F) whatever
# the window asks; the window once answered with its fixed size, a protocol
# error that ended the game. Each key twice: on, then off again.
for keys in super+shift+m super+shift+f; do
    for _ in 1 2; do
        DISPLAY=$host xdotool key "$keys"
        sleep 1
        alive "after $keys"
    done
done
traced game-stop && fail "the game stopped under weston's maximise and full screen"
echo "weston's maximise and full screen: the game goes on"
kill -TERM "$pid"
ends_with 0 "Wayland, SIGTERM"

start QT_QPA_PLATFORM=wayland QT_QUICK_BACKEND=software
kill "$weston"
ends_with 1 "Wayland, compositor killed"
[ "$(wc -l <"$work/err")" -eq 1 ] && grep -q '^tamblik: lost the graphical display' "$work/err" ||
    fail "compositor killed: not one plain line"
echo "Wayland checks OK"
