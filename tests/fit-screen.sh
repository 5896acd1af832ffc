#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a test on a screen of its own under a window manager:
#   fit-screen.sh WIDTHxHEIGHT SCALE PANEL COMMAND...
# starts Xvfb at that size and openbox (keeping PANEL pixels at the bottom
# for a desktop panel), then COMMAND with QT_SCALE_FACTOR=SCALE, and stops
# both afterwards. The test reads the screen from TAMBLIK_FIT_SCREEN.
set -euo pipefail
size=$1 scale=$2 panel=$3
shift 3

work=$(mktemp -d)
xvfb_pid="" wm_pid=""
cleanup() {
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# A display number of our own: Xvfb tells which one it took.
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=":$(cat "$work/display")"

# openbox with the default theme, and a strip at the bottom kept for a panel.
perl -0pe "s|(<margins>.*?<bottom>)0(</bottom>)|\${1}$panel\$2|s" /etc/xdg/openbox/rc.xml \
    >"$work/rc.xml"
openbox --config-file "$work/rc.xml" >"$work/wm.log" 2>&1 &
wm_pid=$!
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.05
done
xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id" \
    || { echo "openbox did not start"; cat "$work/wm.log"; exit 1; }

export QT_SCALE_FACTOR=$scale TAMBLIK_FIT_SCREEN=$size
"$@"
