#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Takes the README's screenshots from the running game under a private Xvfb:
# the menu, a frame of the flip, and the game screen mid-game.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-release --parallel --target tamblik >/dev/null

display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=$display
game=""
cleanup() {
    [ -n "$game" ] && kill "$game" 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
sleep 1

XDG_RUNTIME_DIR=$(mktemp -d) ./build-release/src/tamblik &
game=$!
wid=""
for _ in $(seq 50); do
    wid=$(xdotool search --name "Quorvel - Tamblik!" 2>/dev/null | head -n 1) && [ -n "$wid" ] && break
    sleep 0.2
done
[ -n "$wid" ] || { echo "the game window did not appear" >&2; exit 1; }
sleep 1.5

click() { xdotool mousemove --window "$wid" "$1" "$2" click 1; }
shot() { import -window "$wid" "docs/$1.png"; }

mkdir -p docs
# Difficulty "Normál": press below the knob's centre.
click 525 255
sleep 0.5
shot menu
click 581 394 # START
sleep 0.25
shot flip
sleep 9 # the flip, then all three boxes come out
shot game
echo "wrote docs/menu.png docs/flip.png docs/game.png"
