#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The program under KDE's compositor: kwin_wayland on its X11 backend in a
# private Xvfb, with XWayland and a private session bus, at scale 1 and 2. With
# no platform set the program must choose native Wayland (KWin frames its
# windows), show centred in KWin's frame with its title, play a game by clicks
# and typing with no life lost through KWin's own maximise and full screen
# (its shortcuts' actions, asked over D-Bus: the game stays at its size, whole,
# framed, where it stood), and end with status 0 on a click on the frame's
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

# shellcheck source=play-by-trace.sh
. "$root/tests/play-by-trace.sh"
play_logs=(kwin)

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

# A script run inside KWin (its scripting over D-Bus); what it prints goes to
# KWin's log as "js: ...". KWin 6 has the script's object under /Scripting.
kwin_script() { # NAME SOURCE
    local file=$display_work/$1.js id
    printf '%s\n' "$2" >"$file"
    id=$(gdbus call --session --dest org.kde.KWin --object-path /Scripting \
        --method org.kde.kwin.Scripting.loadScript "$file" "$1" | tr -dc 0-9)
    gdbus call --session --dest org.kde.KWin --object-path "/$id" --method org.kde.kwin.Script.run \
        >/dev/null 2>&1 ||
        gdbus call --session --dest org.kde.KWin --object-path "/Scripting/Script$id" \
            --method org.kde.kwin.Script.run >/dev/null
}
# One of KWin's own shortcuts, run as a key press runs it.
kwin_shortcut() { # NAME
    gdbus call --session --dest org.kde.kglobalaccel --object-path /component/kwin \
        --method org.kde.kglobalaccel.Component.invokeShortcut "$1" >/dev/null ||
        fail "KWin's shortcut \"$1\" could not be run"
}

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
    rm -f "$play_trace"
    display_spawn game env -u QT_QPA_PLATFORM WAYLAND_DISPLAY=tamblik-kwin \
        XDG_SESSION_TYPE=wayland DISPLAY=":$xwayland" TAMBLIK_TRACE="$play_trace" "$program"
    local game=$display_pid
    display_wait 600 seen frame 2 || fail "no frame drawn at scale $scale"
    sleep 1
    [ -z "$(DISPLAY=":$xwayland" xdotool search --name '^Quorvel - Tamblik!$' 2>/dev/null)" ] ||
        fail "under KWin the program chose X11"
    # The game as KWin shows it: the content whole at its size, centred on
    # KWin's output across, under KWin's light title bar with the title's
    # dark letters; then where it stands.
    local shot=$display_work/shot.png x y w h
    look() { # WHEN
        import -window root "$shot"
        read -r x y w h < <(play_content "$shot" "$scale")
        [ "$x" -ge 0 ] || fail "$1: the game is not on the screen at scale $scale"
        [ "$w.$h" = "$((797 * scale)).$((716 * scale))" ] ||
            fail "$1: the game shows $w x $h at $x,$y, not whole at its size, at scale $scale"
        local bar dark light
        bar=$(convert "$shot" -crop $((300 * scale))x$((16 * scale))+$((x + 250 * scale))+$((y - 26 * scale)) \
            -colorspace gray -format '%[fx:minima] %[fx:maxima]' info:)
        read -r dark light <<<"$bar"
        python3 -c "import sys; sys.exit(0 if $light > 0.85 and $dark < 0.4 else 1)" ||
            fail "$1: no title bar with a title above the game at scale $scale (gray $bar)"
    }
    look "at the start"
    [ -n "${KWIN_SHOTS:-}" ] && cp "$shot" "$KWIN_SHOTS/kwin-$scale.png"
    # KWin places a new window at the middle of its output (1200 x 950), to
    # its own pixel.
    local off=$((2 * x + w - 1200 * scale))
    if [ "${off#-}" -gt "$scale" ]; then
        fail "the window is not centred across KWin's output at scale $scale (content at $x)"
    fi
    local at="$x,$y"
    echo "scale $scale: native Wayland, content at $x,$y (centred), KWin's title bar above it"
    # What KWin does with the window, in its own words.
    kwin_script watch 'const list = workspace.windowList ? workspace.windowList() : workspace.clientList();
    for (const w of list) {
        if (w.caption !== "Quorvel - Tamblik!") continue;
        print("tamblik-watch maximizable", w.maximizable, "fullScreenable", w.fullScreenable);
        w.fullScreenChanged.connect(() => print("tamblik-watch fullScreen", w.fullScreen));
    }' || fail "KWin ran no script at scale $scale"
    display_wait 30 grep -q "tamblik-watch maximizable" "$display_work/kwin.log" ||
        fail "KWin's script found no window of the game"

    # START, then the boxes as they show: a click on each and its word typed;
    # KWin's maximise and full screen while the game runs.
    play_typed=""
    play_start "$x" "$y" "$scale"
    play_until 00:56
    kwin_shortcut "Window Maximize"
    sleep 1
    kill -0 "$game" 2>/dev/null || fail "the program ended under KWin's maximise at scale $scale"
    look "after KWin's maximise"
    [ "$x,$y" = "$at" ] || fail "after KWin's maximise the game moved from $at to $x,$y at scale $scale"
    play_until 00:53
    kwin_shortcut "Window Fullscreen"
    sleep 1
    kill -0 "$game" 2>/dev/null || fail "the program ended under KWin's full screen at scale $scale"
    # KWin grants a fixed-size window full screen; the game asks it back.
    grep -q "tamblik-watch fullScreen true" "$display_work/kwin.log" ||
        fail "KWin made no full screen at scale $scale"
    display_wait 30 grep -q "tamblik-watch fullScreen false" "$display_work/kwin.log" ||
        fail "the game stayed full screen at scale $scale"
    look "after KWin's full screen"
    [ "$x,$y" = "$at" ] || fail "after KWin's full screen the game moved from $at to $x,$y at scale $scale"
    echo "scale $scale: KWin's maximise refused (maximizable false), its full screen granted and" \
        "taken back: the game whole, framed, at $x,$y"
    # By 15 s the first three boxes have each been checked once.
    play_until 00:45
    echo "scale $scale: boxes typed ($play_typed ), lives 5 after the first checks"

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
