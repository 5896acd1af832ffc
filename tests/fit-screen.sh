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

# shellcheck source=../scripts/display.sh
. "$(dirname "$0")/../scripts/display.sh"

display_xvfb "${size}x24"
# openbox with the default theme, and a strip at the bottom kept for a panel.
perl -0pe "s|(<margins>.*?<bottom>)0(</bottom>)|\${1}$panel\$2|s" /etc/xdg/openbox/rc.xml \
    >"$display_work/rc.xml"
display_openbox "$display_work/rc.xml"

export QT_SCALE_FACTOR=$scale TAMBLIK_FIT_SCREEN=$size
"$@"
