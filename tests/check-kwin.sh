#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The program under KDE's compositor: kwin_wayland on its X11 backend in a
# private Xvfb, with XWayland and a private session bus, at scale 1 and 2. With
# no platform set the program must choose native Wayland (KWin frames its
# windows), show in KWin's frame with its title, play a game by clicks and
# typing with no life lost, and end with status 0 on a click on the frame's
# close button. The screenshots are kept in $KWIN_SHOTS when that is set.
# Usage: check-kwin.sh PROGRAM
set -euo pipefail
program=$(realpath "$1")
# A session bus of its own, as KWin needs one.
if [ -z "${KWIN_CHECK_BUS:-}" ]; then
    exec env KWIN_CHECK_BUS=1 dbus-run-session -- "$0" "$@"
fi
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/display.sh"

fail() {
    echo "FAIL: $*" >&2
    [ -s "$display_work/game.log" ] && sed 's/^/  program: /' "$display_work/game.log" >&2
    [ -s "$display_work/kwin.log" ] && tail -n5 "$display_work/kwin.log" | sed 's/^/  kwin: /' >&2
    exit 1
}
command -v kwin_wayland >/dev/null || fail "kwin_wayland is not installed (Debian: kwin-wayland)"
# kwin_wayland carries a file capability, which a container's kernel may
# refuse to grant at exec: a plain copy runs the same.
kwin=$(command -v kwin_wayland)
if [ -n "$(getcap "$kwin" 2>/dev/null || true)" ]; then
    cp "$kwin" "$display_work/kwin_wayland"
    kwin=$display_work/kwin_wayland
fi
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

run_at() { # SCALE
    local scale=$1
    # A home of its own for each run, where the output's scale is set as the
    # display settings set it: KWin 6 takes each output's scale from its
    # configuration, not from --scale, and writes there the one it chose.
    # (KWin 5 takes --scale and reads no such file.)
    export HOME=$display_work/home-$scale
    unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_STATE_HOME
    mkdir -p "$HOME/.config"
    cat >"$HOME/.config/kwinoutputconfig.json" <<EOF
[
    {"name": "outputs", "data": [{"connectorName": "X11-0", "scale": $scale,
        "mode": {"width": $((1200 * scale)), "height": $((950 * scale)), "refreshRate": 60000}}]},
    {"name": "setups", "data": [{"lidClosed": false, "outputs": [
        {"enabled": true, "outputIndex": 0, "position": {"x": 0, "y": 0}, "priority": 0}]}]}
]
EOF
    display_xvfb $((1280 * scale))x$((1024 * scale))x24
    local host=$DISPLAY sockets
    sockets=$(ls /tmp/.X11-unix)
    display_spawn kwin "$kwin" --x11-display "$host" --xwayland --socket tamblik-kwin \
        --width 1200 --height 950 --scale "$scale" --no-lockscreen
    local kwin_pid=$display_pid
    display_wait 300 test -S "$XDG_RUNTIME_DIR/tamblik-kwin" || fail "KWin did not start"
    # KWin's XWayland: the X display that has appeared since.
    local xwayland=""
    for _ in $(seq 100); do
        xwayland=$(comm -13 <(echo "$sockets") <(ls /tmp/.X11-unix) | head -n1 | tr -d X)
        [ -n "$xwayland" ] && break
        sleep 0.1
    done
    [ -n "$xwayland" ] || fail "KWin started no XWayland"
    rm -f "$trace"
    display_spawn game env -u QT_QPA_PLATFORM WAYLAND_DISPLAY=tamblik-kwin \
        XDG_SESSION_TYPE=wayland DISPLAY=":$xwayland" TAMBLIK_TRACE="$trace" "$program"
    local game=$display_pid
    display_wait 600 seen frame 2 || fail "no frame drawn at scale $scale"
    sleep 1
    [ -z "$(DISPLAY=":$xwayland" xdotool search --name '^Quorvel - Tamblik!$' 2>/dev/null)" ] ||
        fail "under KWin the program chose X11"
    # Where the content lies: the first row of the menu's background (#bfe3ff).
    local shot=$display_work/shot.png x y
    import -window root "$shot"
    [ -n "${KWIN_SHOTS:-}" ] && cp "$shot" "$KWIN_SHOTS/kwin-$scale.png"
    read -r x y < <(convert "$shot" -depth 8 rgb:- | python3 -c '
import sys
width, scale = int(sys.argv[1]), int(sys.argv[2])
data = sys.stdin.buffer.read()
at = data.find(bytes([0xbf, 0xe3, 0xff]) * (700 * scale))
print(-1, -1) if at < 0 else print((at % (width * 3)) // 3, at // (width * 3))' $((1280 * scale)) "$scale")
    [ "$x" -ge 0 ] || fail "the game is not on the screen at scale $scale"
    # KWin's title bar above it: light, with the title's dark letters.
    local bar
    bar=$(convert "$shot" -crop $((300 * scale))x$((16 * scale))+$((x + 250 * scale))+$((y - 26 * scale)) \
        -colorspace gray -format '%[fx:minima] %[fx:maxima]' info:)
    read -r dark light <<<"$bar"
    python3 -c "import sys; sys.exit(0 if $light > 0.85 and $dark < 0.4 else 1)" ||
        fail "no title bar with a title above the game at scale $scale (gray $bar)"
    echo "scale $scale: native Wayland, content at $x,$y, KWin's title bar above it"

    # START, then the boxes as they show: a click on each and its word typed.
    local start_x start_y board_x board_y
    read -r start_x start_y < <(display_place "$trace" btnStart)
    read -r board_x board_y < <(display_corner "$trace" pnlGame)
    xdotool mousemove $((x + start_x * scale)) $((y + start_y * scale))
    sleep 0.3
    xdotool click 1
    display_wait 100 seen game-start 1 || fail "START did not start a game at scale $scale"
    local typed="" colour cx cy word
    for _ in $(seq 150); do
        while read -r colour cx cy word; do
            case " $typed " in *" $colour:$word "*) continue ;; esac
            xdotool mousemove $((x + (board_x + cx) * scale)) $((y + (board_y + cy) * scale)) click 1
            sleep 0.1
            xdotool type --delay 40 "$word"
            typed="$typed $colour:$word"
        done < <(awk '$2 == "shown" {print $3, $4, $5, $6}' "$trace")
        # By 15 s the first three boxes have each been checked once.
        seen "tick time 00:45" 1 && break
        sleep 0.1
    done
    seen "tick time 00:45" 1 || fail "the game did not run 15 s at scale $scale"
    [ "$(lives)" = 5 ] || fail "a life lost at scale $scale (lives $(lives); typed$typed)"
    echo "scale $scale: boxes typed ($typed ), lives 5 after the first checks"

    # The close button at the title bar's right end.
    xdotool mousemove $((x + 797 * scale - 19 * scale)) $((y - 19 * scale))
    sleep 0.3
    xdotool click 1
    display_wait 100 bash -c "! kill -0 $game 2>/dev/null" || fail "the close button did not close it"
    local status=0
    wait "$game" || status=$?
    [ "$status" -eq 0 ] || fail "closed through KWin's frame: status $status"
    echo "scale $scale: closed through KWin's frame, status 0"
    display_kill "$kwin_pid"
    display_kill "$display_xvfb_pid"
}

run_at 1
run_at 2
echo "KWin checks OK"
