#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The program under GNOME's compositor: mutter --nested --wayland in a private
# Xvfb, with its XWayland and a session bus of its own. With no platform set
# the program must choose XWayland (mutter draws no frame for Wayland windows),
# be framed by mutter with its title, play 15 s of a game by clicks and typing
# with no life lost, and end with status 0 when closed through the frame. The
# screenshot is kept in $MUTTER_SHOTS when that is set.
# Usage: check-mutter.sh PROGRAM
set -euo pipefail
program=$(realpath "$1")
if [ -z "${MUTTER_CHECK_BUS:-}" ]; then
    exec env MUTTER_CHECK_BUS=1 dbus-run-session -- "$0" "$@"
fi
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/display.sh"

fail() {
    echo "FAIL: $*" >&2
    [ -s "$display_work/game.log" ] && sed 's/^/  program: /' "$display_work/game.log" >&2
    exit 1
}
command -v mutter >/dev/null || fail "mutter is not installed"
export XDG_RUNTIME_DIR=$display_work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
trace=$display_work/trace
traced() {
    local n
    n=$(grep -c " $1\$" "$trace" 2>/dev/null) || true
    echo "${n:-0}"
}
seen() { [ "$(traced "$1")" -ge "$2" ]; }
lives() { awk '$2 == "life" {l = $3} END {print l}' "$trace"; }

display_xvfb 1280x1024x24
# The nested mutter's one output, large enough for the window and its frame;
# it lies at the Xvfb's corner, so the Xvfb's pointer is mutter's.
MUTTER_DEBUG_DUMMY_MODE_SPECS=1200x950 display_spawn mutter \
    env MUTTER_DEBUG_DUMMY_MODE_SPECS=1200x950 mutter --nested --wayland --wayland-display tamblik-mutter
display_wait 300 test -S "$XDG_RUNTIME_DIR/tamblik-mutter" || fail "mutter did not start"
display_wait 300 grep -q "Using public X11 display" "$display_work/mutter.log" ||
    fail "mutter started no XWayland"
xwayland=:$(grep -o "Using public X11 display :[0-9]*" "$display_work/mutter.log" | head -n1 | sed 's/.*://')
display_wait 100 test -n "$(ls "$XDG_RUNTIME_DIR"/.mutter-Xwaylandauth.* 2>/dev/null)" ||
    fail "no authority file for mutter's XWayland"
xauth=$(ls "$XDG_RUNTIME_DIR"/.mutter-Xwaylandauth.* | head -n1)
display_spawn game env -u QT_QPA_PLATFORM WAYLAND_DISPLAY=tamblik-mutter XDG_SESSION_TYPE=wayland \
    DISPLAY="$xwayland" XAUTHORITY="$xauth" TAMBLIK_TRACE="$trace" "$program"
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
shot=$display_work/shot.png
import -window root "$shot"
[ -n "${MUTTER_SHOTS:-}" ] && cp "$shot" "$MUTTER_SHOTS/mutter.png"
bar=$(convert "$shot" -crop 300x16+$((x + 250))+$((y - top / 2 - 8)) -colorspace gray \
    -format '%[fx:minima] %[fx:maxima]' info:)
read -r dark light <<<"$bar"
python3 -c "import sys; sys.exit(0 if $light > 0.7 and $dark < 0.4 else 1)" ||
    fail "no title with its letters above the game (gray $bar)"
echo "XWayland chosen, window at $x,$y, $w x $h, under mutter's title bar ($top pixels)"

read -r start_x start_y < <(display_place "$trace" btnStart)
read -r board_x board_y < <(display_corner "$trace" pnlGame)
xdotool mousemove $((x + start_x)) $((y + start_y))
sleep 0.3
xdotool click 1
display_wait 100 seen game-start 1 || fail "START did not start a game"
typed=""
for _ in $(seq 300); do
    while read -r colour cx cy word; do
        case " $typed " in *" $colour:$word "*) continue ;; esac
        xdotool mousemove $((x + board_x + cx)) $((y + board_y + cy)) click 1
        sleep 0.1
        xdotool type --delay 40 "$word"
        typed="$typed $colour:$word"
    done < <(awk '$2 == "shown" {print $3, $4, $5, $6}' "$trace")
    seen "tick time 00:45" 1 && break
    sleep 0.1
done
seen "tick time 00:45" 1 || fail "the game did not run 15 s"
[ "$(lives)" = 5 ] || fail "a life lost (lives $(lives); typed$typed)"
echo "boxes typed ($typed ), lives 5 after the first checks"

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
