#!/bin/bash
# SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
# SPDX-License-Identifier: GPL-3.0-or-later
# Counts the instructions of the program's start under callgrind, up to its
# third painted frame, on a private Xvfb: the whole, and what the halos' own
# drawing (THalo::picture) takes of it. Instruction counts hardly move with the
# machine's load, unlike times, so they can guide work on a busy machine.
#
#   bench/startup-cost.sh [--build DIR] [--software | --opengl] [--scale F] [--keep FILE] [--bare]
#
# Without --software or --opengl the program chooses its renderer itself.
# --bare counts the bare Qt Quick window (bench_bare_window) the same way, for
# the ratio the README reports; run both in one session.
# --keep FILE keeps callgrind's output for callgrind_annotate.
set -euo pipefail

build=build-release
backend=default
scale=1
keep=
bare=0
while (($#)); do
    case $1 in
    --build) build=$2; shift ;;
    --software) backend=software ;;
    --opengl) backend=opengl ;;
    --scale) scale=$2; shift ;;
    --keep) keep=$2; shift ;;
    --bare) bare=1 ;;
    -h | --help) awk 'NR > 1 && !/^#/ { exit } NR > 1 { sub(/^# ?/, ""); print }' "$0"; exit 0 ;;
    *) echo "startup-cost: unknown option $1 (see --help)" >&2; exit 2 ;;
    esac
    shift
done

fail() { echo "startup-cost: $*" >&2; exit 1; }
for tool in Xvfb valgrind callgrind_annotate callgrind_control; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/install-deps.sh installs it)"
done
game=$build/src/tamblik
((bare)) && game=$build/bench/bench_bare_window
[[ -x $game ]] || fail "no $game in $build"

# shellcheck source=../scripts/display.sh
. "$(dirname "$0")/../scripts/display.sh"
work=$display_work
display_xvfb 2560x2048x24 || fail "Xvfb did not start"
export XDG_RUNTIME_DIR=$work QT_SCALE_FACTOR=$scale
case $backend in
software) export QT_QUICK_BACKEND=software ;;
opengl) export QSG_RHI_BACKEND=opengl ;;
esac

TAMBLIK_TRACE=$work/trace valgrind --tool=callgrind --callgrind-out-file="$work/out" \
    "$game" >"$work/app.log" 2>&1 &
app_pid=$!
display_adopt "$app_pid"
for _ in $(seq 1200); do
    [[ $(grep -c ' frame$' "$work/trace" 2>/dev/null || true) -ge 3 ]] && break
    kill -0 "$app_pid" 2>/dev/null || fail "the program ended early: $(tail -3 "$work/app.log")"
    sleep 0.1
done
# The counts so far, taken while the program waits in its menu: its exit
# (which callgrind would count too) is no part of its start.
callgrind_control --dump=third-frame "$app_pid" >"$work/dump.log" 2>&1 ||
    fail "callgrind_control could not reach the program: $(tail -3 "$work/dump.log")"
kill -TERM "$app_pid"
wait "$app_pid" 2>/dev/null || true
mv "$work/out.1" "$work/out" 2>/dev/null || fail "callgrind wrote nothing: $(tail -3 "$work/app.log")"
[[ -z $keep ]] || cp "$work/out" "$keep"

total=$(awk '/^summary:/ { print $2 }' "$work/out")
halo=$(callgrind_annotate --inclusive=yes --threshold=100 "$work/out" 2>/dev/null |
    awk '/THalo::picture\(/ && !n++ { gsub(",", "", $1); print $1 }')
echo "$(basename "$game"), backend $backend, QT_SCALE_FACTOR $scale, to the third frame"
printf '%-22s %14s\n' "instructions" "$total"
((bare)) || printf '%-22s %14s  (%.1f %%)\n' "THalo::picture" "${halo:-0}" "$(awk -v h="${halo:-0}" -v t="$total" 'BEGIN { print 100 * h / t }')"
