# SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Private displays for the test and measuring scripts, sourced, not run:
#
#   . "$root/scripts/display.sh"
#   display_xvfb 1280x1024x24          # a free display of our own; exports DISPLAY
#   display_openbox [RC.XML]           # a window manager on it, once it has taken over
#   display_spawn NAME COMMAND...      # anything else, its output in $display_work/NAME.log
#   display_wait TRIES COMMAND...      # COMMAND until it succeeds, 0.1 s apart
#   display_kill PID                   # one of them, before the end
#   display_adopt PID                  # something started otherwise, ended with the rest
#   display_place TRACE NAME [TRIES]   # "X Y": where the program shows a control
#
# Everything started through it is ended by PID, newest first, when the
# script exits (display_stop, set as the EXIT trap; a script with a trap of its
# own calls display_stop from it). $display_work is a scratch folder removed
# then too; $display_pid is the PID of the newest thing started.

display_work=$(mktemp -d)
display_pids=()
display_pid=""

display_stop() {
    local i live
    # Only what is still a child of ours: a PID waited for may be another's by now.
    live=" $(jobs -p | tr '\n' ' ') "
    for ((i = ${#display_pids[@]} - 1; i >= 0; i--)); do
        [[ $live == *" ${display_pids[i]} "* ]] && kill "${display_pids[i]}" 2>/dev/null || true
    done
    # Every background child here is one of ours.
    wait 2>/dev/null || true
    display_pids=()
    rm -rf "$display_work"
}
trap display_stop EXIT

display_wait() { # TRIES COMMAND...
    local tries=$1
    shift
    for _ in $(seq "$tries"); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

# Runs COMMAND in the background with its output in $display_work/NAME.log.
display_spawn() { # NAME COMMAND...
    local name=$1
    shift
    "$@" >"$display_work/$name.log" 2>&1 </dev/null &
    display_pid=$!
    display_pids+=("$display_pid")
}

display_adopt() { # PID
    display_pids+=("$1")
}

display_kill() { # PID
    kill "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
    local i
    for i in "${!display_pids[@]}"; do
        [ "${display_pids[i]}" = "$1" ] && unset 'display_pids[i]'
    done
    display_pids=("${display_pids[@]}")
}

# Starts Xvfb on a display number it picks itself (-displayfd), so that runs
# side by side never meet, and exports DISPLAY once the server answers.
display_xvfb() { # [WIDTHxHEIGHTxDEPTH] [XVFB ARGUMENTS...]
    local screen=${1:-1280x1024x24}
    [ $# -gt 0 ] && shift
    command -v Xvfb >/dev/null || { echo "display.sh: Xvfb is not installed" >&2; return 1; }
    local fifo=$display_work/xvfb.display
    Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp "$@" 3>"$fifo" \
        >"$display_work/xvfb.log" 2>&1 </dev/null &
    display_pid=$!
    display_pids+=("$display_pid")
    display_xvfb_pid=$display_pid
    display_wait 100 test -s "$fifo" ||
        { echo "display.sh: Xvfb did not start: $(tail -n1 "$display_work/xvfb.log")" >&2; return 1; }
    DISPLAY=":$(head -n1 "$fifo")"
    export DISPLAY
}

# Starts openbox on $DISPLAY and waits until it manages the screen.
display_openbox() { # [RC.XML]
    local args=()
    [ -n "${1:-}" ] && args=(--config-file "$1")
    display_spawn openbox openbox "${args[@]}"
    display_wait 100 display_has_wm ||
        { echo "display.sh: openbox did not start: $(tail -n1 "$display_work/openbox.log")" >&2; return 1; }
}

display_has_wm() {
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"
}

# Where the program shows a control (its form name: btnStart, btnEnd,
# adDifficulty, pnlGame, ...): "X Y", its centre in the window's own
# coordinates, as the program's trace tells it once the first frame is drawn
# (TAMBLIK_TRACE=TRACE; the last place told wins). Waits up to TRIES tenths of a
# second (default 600) for it. Through QT_SCALE_FACTOR, X pixels are that many
# times these.
display_place() { # TRACE NAME [TRIES]
    display_wait "${3:-600}" display_place_now "$1" "$2" ||
        { echo "display.sh: the trace $1 tells no place of $2" >&2; return 1; }
}

# The same control's top left corner, "X Y" (the word boxes' places in the
# trace's "shown" lines are told from the board's).
display_corner() { # TRACE NAME [TRIES]
    display_wait "${3:-600}" display_place_now "$1" "$2" corner ||
        { echo "display.sh: the trace $1 tells no place of $2" >&2; return 1; }
}

display_place_now() { # TRACE NAME [corner]
    awk -v name="$2" -v corner="${3:-}" '$2 == "place" && $3 == name {
            at = corner ? ($4 - $6 / 2) " " ($5 - $7 / 2) : $4 " " $5 }
        END { if (at == "") exit 1; print at }' "$1" 2>/dev/null
}
