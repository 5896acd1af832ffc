#!/bin/bash
# SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
# SPDX-License-Identifier: GPL-3.0-or-later
# Counts the instructions of the turn after START under callgrind: the real
# window drawing it frame by frame in virtual time, 16 ms apart
# (bench_turn), on a private Xvfb, with what text, pictures and fills take
# of it, on every thread. Counts hardly move with the machine's load, unlike
# frame times.
#
#   bench/turn-cost.sh [--build DIR] [--opengl] [--scale F] [--step MS] [--keep FILE]
#
# The software renderer unless --opengl. --step MS draws the frames further
# apart (fewer, quicker). --keep FILE keeps callgrind's output.
set -euo pipefail

build=build-release
backend=software
scale=1
keep=
step=16
while (($#)); do
    case $1 in
    --build) build=$2; shift ;;
    --opengl) backend=opengl ;;
    --scale) scale=$2; shift ;;
    --keep) keep=$2; shift ;;
    --step) step=$2; shift ;;
    -h | --help) awk 'NR > 1 && !/^#/ { exit } NR > 1 { sub(/^# ?/, ""); print }' "$0"; exit 0 ;;
    *) echo "turn-cost: unknown option $1 (see --help)" >&2; exit 2 ;;
    esac
    shift
done

fail() { echo "turn-cost: $*" >&2; exit 1; }
for tool in Xvfb valgrind callgrind_annotate; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/install-deps.sh installs it)"
done
bench=$build/bench/bench_turn
[[ -x $bench ]] || fail "no build in $build"

# shellcheck source=../scripts/display.sh
. "$(dirname "$0")/../scripts/display.sh"
work=$display_work
display_xvfb 2600x2400x24 || fail "Xvfb did not start"
export XDG_RUNTIME_DIR=$work QT_SCALE_FACTOR=$scale QSG_RENDER_LOOP=basic
chmod 700 "$work"
case $backend in
software) export QT_QUICK_BACKEND=software ;;
opengl) export QSG_RHI_BACKEND=opengl ;;
esac

valgrind --tool=callgrind --instr-atstart=no --callgrind-out-file="$work/out" \
    "$bench" --step "$step" >"$work/bench.log" 2>"$work/valgrind.log" ||
    fail "bench_turn failed: $(tail -n 3 "$work/bench.log" "$work/valgrind.log")"
[[ -z $keep ]] || cp "$work/out" "$keep"

frames=$(awk '/^frames/ { sub(",", "", $2); print $2 }' "$work/bench.log")
total=$(awk '/^totals:/ { print $2; exit }' "$work/out")
echo "backend $backend, QT_SCALE_FACTOR $scale, the turn: $frames frames $step ms apart"
printf '%-34s %14s %10s\n' "" "instructions" "a frame"
printf '%-34s %14s %10.1f M\n' "all, every thread" "$total" "$(awk -v t="$total" -v n="$frames" 'BEGIN { print t / n / 1e6 }')"
callgrind_annotate --inclusive=yes --threshold=100 "$work/out" 2>/dev/null >"$work/annotated"
for what in 'drawTurn' 'QPainter::drawGlyphRun' 'QPainter::drawPixmap' 'QPainter::drawImage' \
    'QPainter::fillRect' 'QPainter::drawRects' 'QPainter::drawPath' 'QPainter::fillPath' \
    'QPainter::drawRoundedRect' 'QSGSoftwareRenderer::render()' 'QQuickWindowPrivate::syncSceneGraph' \
    'THalo::updatePaintNode' 'QBackingStore::flush' 'QPixmap::fill' 'QPixmap::QPixmap(int, int)'; do
    n=$(awk -v w="$what" 'index($0, w) && !n++ { gsub(",", "", $1); print $1 }' "$work/annotated")
    [[ -n $n ]] || continue
    printf '%-34s %14s %10.1f M  (%.1f %%)\n' "$what" "$n" \
        "$(awk -v t="$n" -v f="$frames" 'BEGIN { print t / f / 1e6 }')" \
        "$(awk -v h="$n" -v t="$total" 'BEGIN { print 100 * h / t }')"
done
