#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Starts the program on the X display it is given and checks that its window
# carries the class the desktop entry names in StartupWMClass, so a desktop
# shows the entry's icon and name for the running window.
# Usage: check-window-class.sh PROGRAM APP_ID
set -euo pipefail
program=$1 app_id=$2

fail() { echo "FAIL: $*" >&2; exit 1; }

"$program" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true' EXIT

# Windows come and go while the program starts (a search may meet one that is
# already gone), so look again until the captioned one answers.
class=""
for _ in $(seq 300); do
    wid=$(xdotool search --name '^Quorvel - Tamblik!$' 2>/dev/null | head -n1) || wid=""
    if [ -n "$wid" ] && class=$(xprop -id "$wid" WM_CLASS 2>/dev/null) &&
        [[ $class == "WM_CLASS(STRING) = "* ]]; then
        break
    fi
    class=""
    sleep 0.2
done
[ -n "$class" ] || fail "no window captioned \"Quorvel - Tamblik!\" appeared"
echo "$class"
# WM_CLASS(STRING) = "instance", "class"
[[ $class =~ ^WM_CLASS\(STRING\)\ =\ \"[^\"]+\",\ \"([^\"]*)\"$ ]] || fail "unreadable WM_CLASS: $class"
[ "${BASH_REMATCH[1]}" = "$app_id" ] || fail "window class is '${BASH_REMATCH[1]}', not '$app_id'"
echo "window class OK"
