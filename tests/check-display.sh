#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The program where there is no display to open, on the offscreen platform, on
# SIGTERM and SIGINT, under an X11 window manager (openbox) asked for full
# screen, and when its X server goes away under it.
# Usage: check-display.sh PROGRAM
set -euo pipefail
program=$1
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../scripts/display.sh
. "$here/../scripts/display.sh"

work=$display_work
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
fail() { echo "FAIL: $*" >&2; [ -s "$work/err" ] && sed 's/^/  stderr: /' "$work/err" >&2; exit 1; }

# Without a display the program says so in one line and ends with status 1:
# no abort, no core dump, no advice to reinstall.
no_display() {
    local what=$1 status=0
    shift
    env "$@" "$program" >"$work/out" 2>"$work/err" </dev/null || status=$?
    [ "$status" -eq 1 ] || fail "$what: status $status, not 1"
    [ "$(wc -l <"$work/err")" -eq 1 ] || fail "$what: not one line on stderr"
    grep -q '^tamblik: needs a graphical display' "$work/err" || fail "$what: no plain message"
    echo "$what: $(cat "$work/err")"
}
# A display number with no server behind it.
free=4711
while [ -e "/tmp/.X11-unix/X$free" ] || [ -e "/tmp/.X$free-lock" ]; do free=$((free + 1)); done
no_display "no display at all" -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM
no_display "unknown platform" -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=nosuchplatform
no_display "no X server" -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=":$free"
no_display "no Wayland compositor" -u DISPLAY WAYLAND_DISPLAY=no-such-compositor QT_QPA_PLATFORM=wayland

# Starts the program in the background with the given environment and waits
# for its first drawn frame (the trace says when).
start() {
    rm -f "$work/trace"
    env "$@" TAMBLIK_TRACE="$work/trace" "$program" >"$work/out" 2>"$work/err" </dev/null &
    pid=$!
    display_adopt "$pid"
    for _ in $(seq 600); do
        grep -q ' frame$' "$work/trace" 2>/dev/null && return
        kill -0 "$pid" 2>/dev/null || fail "the program ended before drawing (${*})"
        sleep 0.1
    done
    fail "no frame drawn within a minute (${*})"
}
# Waits for the program to end and checks its status.
ends_with() {
    local want=$1 what=$2 status=0
    for _ in $(seq 300); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null && fail "$what: still running after 30 s"
    wait "$pid" || status=$?
    [ "$status" -eq "$want" ] || fail "$what: status $status, not $want"
    echo "$what: status $status"
}

# The offscreen platform has no X11 connection behind its native interface.
for sig in TERM INT; do
    start QT_QPA_PLATFORM=offscreen
    kill -s "$sig" "$pid"
    ends_with 0 "offscreen, SIG$sig"
done

# A private X server, started here so that it can be killed, and openbox.
display_xvfb 1280x1024x24 || fail "Xvfb did not start"
xvfb=$display_xvfb_pid
x11=(-u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY="$DISPLAY")
display_openbox || fail "openbox did not start"
find_window() {
    win=""
    for _ in $(seq 100); do
        win=$(xdotool search --onlyvisible --name '^Quorvel - Tamblik!$' | head -n1) || true
        [ -n "$win" ] && return
        sleep 0.1
    done
    fail "no window on the X server"
}
for sig in TERM INT; do
    start "${x11[@]}"
    if [ "$sig" = TERM ]; then
        # Openbox grants full screen to a fixed-size window; the window takes
        # it back and stays where it was, framed.
        find_window
        before=$(xwininfo -id "$win" | grep -E 'Absolute|Width|Height')
        "$here/x11-message.py" fullscreen "$win"
        sleep 1
        state=$(xprop -id "$win" _NET_WM_STATE)
        [[ $state != *FULLSCREEN* ]] || fail "the window stayed full screen: $state"
        [ "$(xwininfo -id "$win" | grep -E 'Absolute|Width|Height')" = "$before" ] ||
            fail "a full-screen request moved or resized the window"
        echo "X11 under openbox: a full-screen request is taken back"
    fi
    kill -s "$sig" "$pid"
    ends_with 0 "X11, SIG$sig"
done

# In the middle of a turn, with the render thread drawing, the X server goes
# away: one line says so and the program ends with status 1, without a crash.
start "${x11[@]}"
find_window
read -r x y < <(display_place "$work/trace" btnStart) || fail "the trace tells no place of START"
xdotool mousemove --window "$win" "$x" "$y" click 1
for _ in $(seq 100); do grep -q ' flip-start$' "$work/trace" && break; sleep 0.1; done
grep -q ' flip-start$' "$work/trace" || fail "START did not turn the content"
kill "$xvfb"
ends_with 1 "X server killed"
[ "$(wc -l <"$work/err")" -eq 1 ] || fail "X server killed: not one line on stderr"
grep -q '^tamblik: lost the graphical display' "$work/err" || fail "X server killed: no plain message"
echo "X server killed: $(cat "$work/err")"
echo "display checks OK"
