#!/bin/bash
# SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Measures the Release build on a private Xvfb beside a bare Qt Quick window of
# the same size with one text item: first painted frame, peak RSS, idle CPU,
# the screen turn, and a real one-minute game played by a bot that reads the
# words off the trace.
#
#   bench/run.sh [--build DIR] [--rounds N] [--csv] [--backend B] [--scale F] [--keep DIR]
#                [--turn-only]
#
# --turn-only measures the game's first frame and the turn after START only,
# with no quiet spell and no play: a quick way to repeat the frame figures
# when the machine is quiet.
# --backend default (the renderer the program chooses itself), opengl
# (QSG_RHI_BACKEND=opengl), software (QT_QUICK_BACKEND=software), or all (the
# default: the three, interleaved in every round); --software is
# --backend software. --keep DIR keeps each run's trace (TAMBLIK_TRACE lines).
# Rounds interleave the bare window and the game so that a busy machine slows
# both alike; the ratios are what count. Each round's load average is
# recorded, with a warning when it is over 1: such figures are not quiet ones.
set -euo pipefail

build=build-release
rounds=5
csv=0
backends="default opengl software"
scale=1
keep=
turn_only=0
while (($#)); do
    case $1 in
    --build) build=$2; shift ;;
    --rounds) rounds=$2; shift ;;
    --csv) csv=1 ;;
    --software) backends=software ;;
    --backend)
        case $2 in
        all) backends="default opengl software" ;;
        default | opengl | software) backends=$2 ;;
        *) echo "bench: --backend wants default, opengl, software or all" >&2; exit 2 ;;
        esac
        shift ;;
    --scale) scale=$2; shift ;;
    --keep) keep=$2; shift ;;
    --turn-only) turn_only=1 ;;
    -h | --help) awk 'NR > 1 && !/^#/ { exit } NR > 1 { sub(/^# ?/, ""); print }' "$0"; exit 0 ;;
    *) echo "bench: unknown option $1 (see --help)" >&2; exit 2 ;;
    esac
    shift
done

fail() { echo "bench: $*" >&2; exit 1; }
for tool in Xvfb xdotool awk; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/install-deps.sh installs it)"
done
game=$build/src/tamblik
bare=$build/bench/bench_bare_window
[[ -x $game && -x $bare ]] ||
    fail "no build in $build: cmake -S . -B $build -G Ninja -DCMAKE_BUILD_TYPE=Release && cmake --build $build"
if [[ -f $build/CMakeCache.txt ]] && ! grep -q '^CMAKE_BUILD_TYPE:STRING=Release$' "$build/CMakeCache.txt"; then
    echo "bench: warning: $build is not a Release build" >&2
fi
[[ -z $keep || -d $keep ]] || fail "--keep wants an existing directory"
[[ $rounds =~ ^[1-9][0-9]*$ ]] || fail "--rounds wants a positive whole number"
[[ $scale =~ ^[1-9]([.][0-9]+)?$ ]] || fail "--scale wants a factor such as 1 or 2"

# shellcheck source=../scripts/display.sh
. "$(dirname "$0")/../scripts/display.sh"
work=$display_work
bot_pid=
app_pid=
chmod 700 "$work"

# A screen large enough for the whole window at the chosen scale.
screen_w=$(awk -v s="$scale" 'BEGIN { printf "%d", 1280 * s }')
screen_h=$(awk -v s="$scale" 'BEGIN { printf "%d", 1024 * s }')
display_xvfb "${screen_w}x${screen_h}x24" || fail "Xvfb did not start"
export XDG_RUNTIME_DIR=$work
export QT_SCALE_FACTOR=$scale
unset QT_QUICK_BACKEND QMLSCENE_DEVICE QSG_RHI_BACKEND LIBGL_ALWAYS_SOFTWARE GALLIUM_DRIVER
frame_ms=16.667 # Xvfb reports 60 Hz

now_us() { date +%s%6N; }
# CPU time of the process, its ended threads included, in microseconds (10 ms steps).
cpu_us() { awk -v hz="$(getconf CLK_TCK)" '{ sub(/^.*\) /, ""); printf "%d", ($12 + $13) * 1e6 / hz }' /proc/"$1"/stat; }
peak_rss_kib() { awk '/^VmHWM/ { print $2 }' /proc/"$1"/status; }
wait_for() { # pattern in the trace, timeout in seconds
    local i
    for i in $(seq $(($2 * 20))); do
        grep -q "$1" "$work/trace" 2>/dev/null && return 0
        kill -0 "$app_pid" 2>/dev/null || fail "the program ended early"
        sleep 0.05
    done
    fail "timed out waiting for '$1'"
}
# Moment (µs) of the first trace line matching the pattern.
moment() { awk -v p="$1" '$0 ~ p { print $1; exit }' "$work/trace"; }
click() { # logical window coordinates
    local x y
    x=$(awk -v v="$2" -v s="$scale" 'BEGIN { printf "%d", v * s }')
    y=$(awk -v v="$3" -v s="$scale" 'BEGIN { printf "%d", v * s }')
    xdotool mousemove --window "$1" "$x" "$y" click 1
}

launch() {
    rm -f "$work/trace"
    started=$(now_us)
    local choice=()
    case $backend in
    opengl) choice=(QSG_RHI_BACKEND=opengl) ;;
    software) choice=(QT_QUICK_BACKEND=software) ;;
    esac
    env "${choice[@]}" TAMBLIK_TRACE="$work/trace" "$1" >"$work/app.log" 2>&1 &
    app_pid=$!
    display_adopt "$app_pid"
    wait_for ' frame$' 30
    first_ms=$(awk -v t0="$started" -v t="$(moment ' frame$')" 'BEGIN { printf "%.1f", (t - t0) / 1000 }')
}
stop_app() { # program name, round
    display_kill "$app_pid"
    app_pid=
    [[ -z $keep ]] || cp "$work/trace" "$keep/$1-$backend-$scale-$2.trace"
}
# Settles, then the share of a core used over a quiet spell.
idle_cpu() {
    sleep 1
    local c0 t0 c1 t1
    c0=$(cpu_us "$app_pid"); t0=$(now_us)
    sleep 10
    c1=$(cpu_us "$app_pid"); t1=$(now_us)
    awk -v c=$((c1 - c0)) -v t=$((t1 - t0)) 'BEGIN { printf "%.2f", 100 * c / t }'
}

results=$work/results
: >"$results"
record() { echo "$backend $1 $2 $3 $4" >>"$results"; } # round program figure value

run_bare() {
    launch "$bare"
    record "$1" bare first_frame_ms "$first_ms"
    if ((turn_only)); then sleep 1; else record "$1" bare idle_cpu_pct "$(idle_cpu)"; fi
    record "$1" bare peak_rss_mib "$(awk -v k="$(peak_rss_kib "$app_pid")" 'BEGIN { printf "%.1f", k / 1024 }')"
    stop_app bare "$1"
}

# Reads each box's word off the trace as it is shown, clicks the box and types
# it; ends with the program.
play_bot() {
    local wid=$1 seen=0 lines board_x board_y
    # The board's top left corner in the window: the trace tells its centre and size.
    read -r board_x board_y < <(awk '$2 == "place" && $3 == "pnlGame" { x = $4 - $6 / 2; y = $5 - $7 / 2 }
        END { printf "%d %d\n", x + 0.5, y + 0.5 }' "$work/trace")
    while kill -0 "$app_pid" 2>/dev/null; do
        lines=$(wc -l <"$work/trace")
        if ((lines > seen)); then
            sed -n "$((seen + 1)),${lines}p" "$work/trace" | while read -r _ what _ x y word; do
                [[ $what == shown ]] || continue
                click "$wid" $((board_x + x)) $((board_y + y))
                xdotool type --delay 40 "$word"
            done
            seen=$lines
        fi
        sleep 0.1
    done
}

run_game() {
    launch "$game"
    record "$1" game first_frame_ms "$first_ms"
    # What the default drew with, as the program wrote it.
    awk '$2 == "renderer" { print $3; exit }' "$work/trace" >>"$work/renderer-$backend"
    ((turn_only)) || record "$1" game idle_cpu_pct "$(idle_cpu)"
    ((turn_only)) && sleep 1
    # The peak before the first turn: the start alone.
    record "$1" game menu_peak_rss_mib "$(awk -v k="$(peak_rss_kib "$app_pid")" 'BEGIN { printf "%.1f", k / 1024 }')"
    local wid
    wid=$(xdotool search --name 'Quorvel - Tamblik!' | head -1)
    [[ -n $wid ]] || fail "the game's window was not found"
    local start
    start=$(display_place "$work/trace" btnStart 200) || fail "the trace tells no place of START"
    click "$wid" $start # START
    wait_for 'game-start' 20
    if ((turn_only)); then
        sleep 0.5
        record "$1" game peak_rss_mib "$(awk -v k="$(peak_rss_kib "$app_pid")" 'BEGIN { printf "%.1f", k / 1024 }')"
        stop_app game "$1"
        turn_figures "$1"
        return
    fi
    play_bot "$wid" &
    bot_pid=$!
    display_adopt "$bot_pid"
    # Play: CPU and frames over 50 s of the game, from 2 s after its start.
    sleep 2
    local c0 t0 c1 t1
    c0=$(cpu_us "$app_pid"); t0=$(now_us)
    sleep 50
    c1=$(cpu_us "$app_pid"); t1=$(now_us)
    record "$1" game play_cpu_pct "$(awk -v c=$((c1 - c0)) -v t=$((t1 - t0)) 'BEGIN { printf "%.2f", 100 * c / t }')"
    record "$1" game play_fps "$(awk -v a="$t0" -v b="$t1" '$2 == "frame" && $1 >= a && $1 <= b { n++ }
        END { printf "%.2f", n / ((b - a) / 1e6) }' "$work/trace")"
    wait_for 'game-stop' 40 # won at 00:00, or lost if the bot fell behind
    record "$1" game game_won "$(grep -c 'tick time 00:00' "$work/trace" || true)"
    display_kill "$bot_pid"
    bot_pid=
    record "$1" game peak_rss_mib "$(awk -v k="$(peak_rss_kib "$app_pid")" 'BEGIN { printf "%.1f", k / 1024 }')"
    stop_app game "$1"
    turn_figures "$1"
    clock_figures "$1"
}

turn_figures() {
    # The turn: from the press (the flip's start) to StartGame.
    awk -v round="$1" -v fi="$frame_ms" '
        $2 == "flip-start" && !f { f = $1 }
        $2 == "game-start" && !g { g = $1 }
        $2 == "frame" && f && !g { n++; gap = ($1 - last) / 1000
            if (n == 1) first = gap; if (gap > longest) longest = gap; if (gap > 2 * fi) late++
            last = $1 }
        $2 == "flip-start" && n == 0 { last = $1 }
        END {
            d = (g - f) / 1000
            printf "%s game turn_ms %.1f\n", round, d
            printf "%s game turn_frames %d\n", round, n
            printf "%s game turn_frames_pct %.1f\n", round, 100 * n / (d / fi)
            printf "%s game turn_first_frame_ms %.1f\n", round, first
            printf "%s game turn_longest_gap_ms %.1f\n", round, longest
            printf "%s game turn_late_frames %d\n", round, late
        }' "$work/trace" | sed "s/^/$backend /" >>"$results"
}

clock_figures() {
    # The game clock: each second tick against the ideal second from StartGame.
    # Drift is how far the earliest of the last ten ticks has moved from the
    # earliest of the first ten, so one tick held up by a busy moment does not
    # count as drift; the latest tick is reported beside it. The fade steps
    # (100 ms) are measured against their interval.
    awk -v round="$1" '
        $2 == "game-start" && !g { g = $1 }
        $2 == "tick" && $3 == "time" { late[++k] = ($1 - g) / 1000 - 1000 * k }
        $2 == "tick" && $3 != "time" {
            if (($3) in at && want[$3] == 100) { j = ($1 - at[$3]) / 1000 - 100; js[++m] = j < 0 ? -j : j }
            at[$3] = $1; want[$3] = $4 }
        END {
            n = m; for (i = 1; i <= n; i++) for (q = i + 1; q <= n; q++) if (js[q] < js[i]) { x = js[i]; js[i] = js[q]; js[q] = x }
            p = int(0.99 * n); if (p < 1) p = 1
            a = 1e9; b = 1e9; worst = -1e9
            for (i = 1; i <= k; i++) {
                if (i <= 10 && late[i] < a) a = late[i]
                if (i > k - 10 && late[i] < b) b = late[i]
                if (late[i] > worst) worst = late[i]
            }
            printf "%s game clock_ticks %d\n", round, k
            printf "%s game clock_drift_ms %.1f\n", round, b - a
            printf "%s game clock_tick_late_max_ms %.1f\n", round, worst
            printf "%s game fade_jitter_p99_ms %.1f\n", round, js[p]
            printf "%s game fade_jitter_max_ms %.1f\n", round, js[n]
        }' "$work/trace" | sed "s/^/$backend /" >>"$results"
}

loads=$work/loads
: >"$loads"
for r in $(seq "$rounds"); do
    load=$(cut -d' ' -f1 /proc/loadavg)
    echo "$r $load" >>"$loads"
    awk -v l="$load" 'BEGIN { exit !(l > 1) }' &&
        echo "bench: warning: load average $load at the start of round $r: not a quiet machine" >&2
    for backend in $backends; do
        if ((r % 2)); then run_bare "$r"; run_game "$r"; else run_game "$r"; run_bare "$r"; fi
    done
    echo "bench: round $r of $rounds done" >&2
done

if ((csv)); then
    echo "backend,scale,round,program,figure,value"
    awk -v s="$scale" '{ print $1 "," s "," $2 "," $3 "," $4 "," $5 }' "$results"
    awk -v s="$scale" '{ print "-," s "," $1 ",machine,load_avg_1min," $2 }' "$loads"
    exit 0
fi

echo "$(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores, load average (1 min) at each round's start: $(cut -d' ' -f2 "$loads" | tr '\n' ' ')"
for backend in $backends; do
    drew=$(sort "$work"/renderer-"$backend" 2>/dev/null | uniq | tr '\n' ' ')
    echo
    echo "backend $backend (drawn by: ${drew:-unknown}), QT_SCALE_FACTOR $scale, $rounds rounds (median, min-max)"
    # Medians with min-max, and the game's ratio to the bare window where both have the figure.
    awk -v b="$backend" '$1 == b { print $2, $3, $4, $5 }' "$results" | sort -k3,3 -k2,2 -k4,4g | awk '
    function report(   i, med) {
        if (!cnt) return
        med = cnt % 2 ? v[(cnt + 1) / 2] : (v[cnt / 2] + v[cnt / 2 + 1]) / 2
        m[prog, fig] = med; figs[fig] = 1; line[prog, fig] = sprintf("%10.2f (%.2f-%.2f)", med, v[1], v[cnt])
        cnt = 0
    }
    { if ($2 != prog || $3 != fig) { report(); prog = $2; fig = $3; order[++o] = $3 } v[++cnt] = $4 }
    END {
        report()
        printf "%-24s %-26s %-26s %s\n", "figure", "game", "bare window", "game/bare"
        for (i = 1; i <= o; i++) {
            f = order[i]; if (seen[f]++) continue
            g = (("game", f) in line) ? line["game", f] : "-"
            b = (("bare", f) in line) ? line["bare", f] : "-"
            r = (("game", f) in m && ("bare", f) in m && m["bare", f] > 0) ? sprintf("%.2f", m["game", f] / m["bare", f]) : ""
            printf "%-24s %-26s %-26s %s\n", f, g, b, r
        }
    }'
done
