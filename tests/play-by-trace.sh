# SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
# SPDX-License-Identifier: GPL-3.0-or-later
#
# A game played through a compositor by the program's own trace, for the
# compositor checks; sourced after scripts/display.sh, not run:
#
#   . "$root/tests/play-by-trace.sh"
#   play_logs=(kwin)                  # logs in $display_work a failure shows the end of
#   fail MESSAGE                      # says so, with the program's output, those logs'
#                                     # last lines and the trace's last moments; exit 1
#   seen WHAT N                       # the trace has told WHAT (a whole line) N times
#   lives                             # the lives the game shows now
#   play_start X Y [SCALE]            # START clicked in the window whose content lies at
#                                     # X Y on the screen, the controls SCALE times larger
#   play_until TIME                   # each box clicked and its word typed as it shows,
#                                     # until the countdown shows TIME; fails on a life lost
#   play_content SHOT [SCALE]         # "X Y W H": the game's content on a screenshot
#
# The program writes its trace to $play_trace (TAMBLIK_TRACE); $play_typed
# lists what was typed, "colour:word" each.

play_trace=$display_work/trace
play_logs=()
play_typed=""
play_x=0 play_y=0 play_scale=1

fail() {
    echo "FAIL: $*" >&2
    [ -s "$display_work/game.log" ] && sed 's/^/  program: /' "$display_work/game.log" >&2
    local log
    for log in "${play_logs[@]}"; do
        # (mutter's log of the key bindings it looks up says nothing here)
        [ -s "$display_work/$log.log" ] && grep -v 'KEYBINDINGS: ' "$display_work/$log.log" |
            tail -n5 | sed "s/^/  $log: /" >&2
    done
    # What the game did, in microseconds: its screens, the boxes shown, what
    # they held as typed, the lives and the countdown, then the last moments
    # of every clock.
    if [ -s "$play_trace" ]; then
        grep -E ' (switch|game-start|game-stop|shown|text|life|tick time)( |$)' "$play_trace" | tail -n 80 |
            sed 's/^/  trace: /' >&2
        echo "  trace, the last moments:" >&2
        grep -v ' frame$' "$play_trace" | tail -n 12 | sed 's/^/  trace: /' >&2
    fi
    exit 1
}

seen() { # WHAT N
    local n
    n=$(grep -c " $1\$" "$play_trace" 2>/dev/null) || true
    [ "${n:-0}" -ge "$2" ]
}

lives() { awk '$2 == "life" {l = $3} END {print l}' "$play_trace"; }

play_start() { # X Y [SCALE]
    play_x=$1 play_y=$2 play_scale=${3:-1}
    local start_x start_y
    read -r start_x start_y < <(display_place "$play_trace" btnStart) || fail "the trace tells no place of START"
    xdotool mousemove $((play_x + start_x * play_scale)) $((play_y + start_y * play_scale))
    sleep 0.3
    xdotool click 1
    display_wait 100 seen game-start 1 || fail "START did not start a game"
}

play_until() { # TIME
    local board_x board_y colour cx cy word
    read -r board_x board_y < <(display_corner "$play_trace" pnlGame) || fail "the trace tells no place of the board"
    for _ in $(seq 300); do
        while read -r colour cx cy word; do
            case " $play_typed " in *" $colour:$word "*) continue ;; esac
            xdotool mousemove $((play_x + (board_x + cx) * play_scale)) \
                $((play_y + (board_y + cy) * play_scale)) click 1
            sleep 0.1
            xdotool type --delay 40 "$word"
            play_typed="$play_typed $colour:$word"
        done < <(awk '$2 == "shown" {print $3, $4, $5, $6}' "$play_trace")
        seen "tick time $1" 1 && break
        sleep 0.1
    done
    seen "tick time $1" 1 || fail "the countdown did not reach $1"
    seen game-stop 1 && fail "the game stopped before $1"
    [ "$(lives)" = 5 ] || fail "a life lost by $1 (lives $(lives); typed$play_typed)"
}

# The game's content on the screen: its top row is the backdrop's first
# colour (#bfe3ff) from edge to edge, on the menu and in the game alike, and
# its left margin runs down the backdrop's gradient to #fff3d6 at the bottom.
play_content() { # SHOT [SCALE]
    convert "$1" -depth 8 rgb:- | python3 -c '
import sys
scale, width = int(sys.argv[1]), int(sys.argv[2])
data = sys.stdin.buffer.read()
height = len(data) // (3 * width)
top = bytes([0xbf, 0xe3, 0xff])
start = data.find(top * (700 * scale))
if start < 0:
    print(-1, -1, 0, 0)
    sys.exit()
x, y = (start // 3) % width, (start // 3) // width
w = 0
while x + w < width and data[start + 3 * w:start + 3 * w + 3] == top:
    w += 1
def pixel(px, py):
    i = 3 * (py * width + px)
    return data[i], data[i + 1], data[i + 2]
h, last = 0, pixel(x + 2 * scale, y)
while y + h < height:
    r, g, b = pixel(x + 2 * scale, y + h)
    # Between the two ends, red rising and blue falling on the way down.
    if not (0xbc <= r <= 0xff and 0xe0 <= g <= 0xf6 and 0xd3 <= b <= 0xff
            and r >= last[0] - 2 and b <= last[2] + 2):
        break
    last = (r, g, b)
    h += 1
print(x, y, w, h)' "${2:-1}" "$(identify -format %w "$1")"
}
