#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Static checks of our sources: clang-tidy (bugprone, clang-analyzer,
# performance), clazy, and qmllint on the QML, side by side on every core.
# Any finding fails the run.
#   scripts/static-checks.sh [BUILD_DIR]   (default: build-static)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${1:-build-static}

# The compile commands, and the sources Qt's tools generate, come from a build.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
cmake --build "$build" --parallel

# Our own translation units: everything under src, tests and bench, nothing
# generated into the build tree.
mapfile -t sources < <(
    python3 - "$build/compile_commands.json" "$root" <<'PY'
import json, os, sys
commands, root = sys.argv[1], sys.argv[2]
build = os.path.realpath(os.path.dirname(commands))
seen = set()
for entry in json.load(open(commands)):
    path = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
    if path.startswith(build + os.sep) or not path.startswith(root + os.sep):
        continue
    rel = os.path.relpath(path, root)
    if rel.split(os.sep)[0] in ("src", "tests", "bench") and rel not in seen:
        seen.add(rel)
        print(rel)
PY
)
[ ${#sources[@]} -gt 0 ] || { echo "no sources found in $build/compile_commands.json"; exit 1; }

status=0
jobs=$(nproc)

# clang-tidy and clazy share one queue: each translation unit once by each,
# the largest first, so that both cores stay busy to the end instead of
# waiting between the tools or on one slow file. Each check writes its own
# log; the logs of those with findings are printed in the sources' order.
logs=$build/static-checks
rm -rf "$logs"
mkdir -p "$logs"
export build logs
# Our own headers are checked where they are included; Qt's are not.
export CLAZY_HEADER_FILTER='/(src|src/[a-z]+|tests|bench)/[^/]+\.h$'
export CLAZY_IGNORE_DIRS='.*/(_autogen|\.rcc|\.qt)/.*|/usr/.*'
check_one() { # TOOL FILE
    local tool=$1 file=$2 log
    log=$logs/$tool-${file//\//_}.log
    # GCC's own options in the compile commands mean nothing to clang.
    local quiet=(--extra-arg=-Wno-unknown-warning-option
                 --extra-arg=-Wno-unused-command-line-argument)
    if [ "$tool" = clang-tidy ]; then
        clang-tidy -p "$build" --quiet "${quiet[@]}" "$file" >"$log" 2>/dev/null && return 0
    else
        clazy-standalone -p "$build" -checks=level0,level1 "${quiet[@]}" "$file" >"$log" 2>&1 &&
            ! grep -qE 'warning:|error:' "$log" && return 0
    fi
    mv "$log" "$log.found"
    return 1
}
export -f check_one

echo "== clang-tidy and clazy (${#sources[@]} files, $jobs at a time)"
mapfile -t largest < <(for f in "${sources[@]}"; do echo "$(stat -c %s "$f") $f"; done |
                         sort -rn | cut -d' ' -f2-)
for f in "${largest[@]}"; do printf '%s\n' clang-tidy "$f" clazy "$f"; done |
    xargs -P "$jobs" -n 2 bash -c 'check_one "$@"' _ || status=1
for f in "${sources[@]}"; do
    for tool in clang-tidy clazy; do
        found=$logs/$tool-${f//\//_}.log.found
        if [ -f "$found" ]; then echo "-- $tool: $f"; cat "$found"; fi
    done
done

echo "== qmllint"
# The modules' own type information, as the build wrote it.
qml_out=$(/usr/lib/qt6/bin/qmllint -I "$build/src" src/qml/*.qml 2>&1) || true
findings=$(grep -E '^(Warning|Error|Critical):' <<<"$qml_out" || true)
if [ -n "$findings" ]; then
    echo "$qml_out"
    status=1
fi

if [ $status -ne 0 ]; then
    echo "static checks: findings above"
else
    echo "static checks: clean"
fi
exit $status
