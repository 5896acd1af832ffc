#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The program under GNOME's compositor: mutter --nested --wayland in a private
# Xvfb, with its XWayland and a session bus of its own. With no platform set
# the program must choose XWayland (mutter draws no frame for Wayland windows),
# be framed by mutter with its title, play 15 s of a game by clicks and typing
# with no life lost through mutter's own maximise and full-screen keys (the
# game stays at its size, whole, framed, where it stood), and end with status 0
# when closed through the frame. The screenshot is kept in $MUTTER_SHOTS when
# that is set.
# Usage: check-mutter.sh PROGRAM
set -euo pipefail
program=$(realpath "$1")
if [ -z "${MUTTER_CHECK_BUS:-}" ]; then
    exec env MUTTER_CHECK_BUS=1 dbus-run-session -- "$0" "$@"
fi
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/display.sh"

# shellcheck source=play-by-trace.sh
. "$root/tests/play-by-trace.sh"
play_logs=(mutter)
command -v mutter >/dev/null || fail "mutter is not installed"
export XDG_RUNTIME_DIR=$display_work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
# mutter's settings of its own, in a file here: its maximise key as GNOME has
# it (Super+Up) and one for full screen, which GNOME leaves unbound.
settings=(GSETTINGS_BACKEND=keyfile XDG_CONFIG_HOME="$display_work/config")
env "${settings[@]}" gsettings set org.gnome.desktop.wm.keybindings maximize "['<Super>Up']"
env "${settings[@]}" gsettings set org.gnome.desktop.wm.keybindings toggle-fullscreen "['<Super>f']"

display_xvfb 1280x1024x24
# The nested mutter's one output, large enough for the window and its frame;
# it lies at the Xvfb's corner, so the Xvfb's pointer is mutter's.
# It logs the key bindings it runs.
display_spawn mutter env "${settings[@]}" MUTTER_DEBUG=keybindings MUTTER_DEBUG_DUMMY_MODE_SPECS=1200x950 \
    mutter --nested --wayland --wayland-display tamblik-mutter
display_wait 300 test -S "$XDG_RUNTIME_DIR/tamblik-mutter" || fail "mutter did not start"
display_wait 300 grep -q "Using public X11 display" "$display_work/mutter.log" ||
    fail "mutter started no XWayland"
xwayland=:$(grep -o "Using public X11 display :[0-9]*" "$display_work/mutter.log" | head -n1 | sed 's/.*://')
display_wait 100 test -n "$(ls "$XDG_RUNTIME_DIR"/.mutter-Xwaylandauth.* 2>/dev/null)" ||
    fail "no authority file for mutter's XWayland"
xauth=$(ls "$XDG_RUNTIME_DIR"/.mutter-Xwaylandauth.* | head -n1)
display_spawn game env -u QT_QPA_PLATFORM WAYLAND_DISPLAY=tamblik-mutter XDG_SESSION_TYPE=wayland \
    DISPLAY="$xwayland" XAUTHORITY="$xauth" TAMBLIK_TRACE="$play_trace" "$program"
game=$display_pid
display_wait 600 seen frame 2 || fail "no frame drawn"
x11() { DISPLAY=$xwayland XAUTHORITY=$xauth "$@"; }
win=""
# The program's own window, by its process too: mutter 48's frame is a window
# of mutter-x11-frames' that bears the same title.
display_wait 100 eval 'win=$(x11 xdotool search --all --onlyvisible --pid "$game" \
    --name "^Quorvel - Tamblik!$" | head -n1); [ -n "$win" ]' ||
    fail "no X11 window on mutter's XWayland: the program did not choose it"
sleep 1
read -r x y w h < <(x11 xwininfo -id "$win" |
    awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
         /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}')
[ "$w.$h" = "797.716" ] || fail "the window is $w x $h, not 797 x 716"
top=$(x11 xprop -id "$win" _NET_FRAME_EXTENTS | sed -n 's/.*= *[0-9]*, *[0-9]*, *\([0-9]*\),.*/\1/p')
[ "${top:-0}" -gt 10 ] || fail "mutter drew no title bar (frame extents: ${top:-none})"
# The game as mutter shows it, on the Xvfb: whole at its size where the window
# stands, under mutter's title with its letters.
shot=$display_work/shot.png
look() { # WHEN
    import -window root "$shot"
    local at bar dark light
    at=$(play_content "$shot")
    [ "$at" = "$x $y 797 716" ] || fail "$1: the game shows at $at (x y w h), not at $x $y 797 716"
    bar=$(convert "$shot" -crop 300x16+$((x + 250))+$((y - top / 2 - 8)) -colorspace gray \
        -format '%[fx:minima] %[fx:maxima]' info:)
    read -r dark light <<<"$bar"
    python3 -c "import sys; sys.exit(0 if $light > 0.7 and $dark < 0.4 else 1)" ||
        fail "$1: no title with its letters above the game (gray $bar)"
}
look "at the start"
[ -n "${MUTTER_SHOTS:-}" ] && cp "$shot" "$MUTTER_SHOTS/mutter.png"
echo "XWayland chosen, window at $x,$y, $w x $h, under mutter's title bar ($top pixels)"

# START, then the boxes as they show: a click on each and its word typed;
# mutter's maximise and full-screen keys while the game runs.
play_start "$x" "$y"
play_until 00:56
ran() { grep -c "Running handler for $1\$" "$display_work/mutter.log" || true; }
for keys in super+Up:maximize:00:53 super+f:toggle-fullscreen:00:50; do
    IFS=: read -r key binding until <<<"$keys"
    before=$(ran "$binding")
    xdotool key "$key"
    display_wait 30 test "$(ran "$binding")" -gt "$before" || fail "mutter ran no $binding on $key"
    sleep 1
    kill -0 "$game" 2>/dev/null || fail "the program ended under mutter's $binding"
    look "after mutter's $binding"
    play_until "$until"
done
echo "mutter's maximise and full-screen keys: the game whole, framed, at $x,$y, and going on"
# By 15 s the first three boxes have each been checked once.
play_until 00:45
echo "boxes typed ($play_typed ), lives 5 after the first checks"

# Closing through the frame, as its close button does; asked again while Qt is busy.
for _ in $(seq 10); do
    kill -0 "$game" 2>/dev/null || break
    x11 "$root/tests/x11-message.py" close "$win" 2>/dev/null || true
    display_wait 30 bash -c "! kill -0 $game 2>/dev/null" || true
done
status=0
wait "$game" || status=$?
[ "$status" -eq 0 ] || fail "closed through mutter's frame: status $status"
echo "closed through the frame: status 0"
echo "mutter checks OK"
