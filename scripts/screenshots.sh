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

# shellcheck source=display.sh
. scripts/display.sh
display_xvfb 1280x1024x24
trace=$display_work/trace
XDG_RUNTIME_DIR=$display_work TAMBLIK_TRACE=$trace ./build-release/src/tamblik &
display_adopt $!
wid=""
for _ in $(seq 50); do
    wid=$(xdotool search --name "Quorvel - Tamblik!" 2>/dev/null | head -n 1) && [ -n "$wid" ] && break
    sleep 0.2
done
[ -n "$wid" ] || { echo "the game window did not appear" >&2; exit 1; }
read -r start_x start_y < <(display_place "$trace" btnStart)
read -r dial_x dial_y < <(display_place "$trace" adDifficulty)
sleep 1.5

click() { xdotool mousemove --window "$wid" "$1" "$2" click 1; }
shot() { import -window "$wid" "docs/$1.png"; }

mkdir -p docs
# Difficulty "Normál": press below the knob's centre.
click "$dial_x" $((dial_y + 15))
sleep 0.5
shot menu
click "$start_x" "$start_y" # START
sleep 0.25
shot flip
sleep 9 # the flip, then all three boxes come out
shot game
echo "wrote docs/menu.png docs/flip.png docs/game.png"
