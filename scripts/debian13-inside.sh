#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The Debian 13 stage's work, run by scripts/debian13.sh inside its root on a
# copy of the tree: the packages, then the build with warnings as errors, the
# CTest suite and the static checks (clang-tidy 19, clazy 1.13, qmllint), each
# step's time printed at the end, also when one fails.
# Usage: debian13-inside.sh [--prepare | --installed]
#   --prepare    the packages only
#   --installed  all but the packages (they are in already)
set -euo pipefail
cd "$(dirname "$0")/.."

times=()
current="" started=0
step() {
    current=$1 started=$SECONDS
    shift
    "$@"
    times+=("$(printf '  %-32s %3d:%02d' "$current" $(((SECONDS - started) / 60)) $(((SECONDS - started) % 60)))")
    current=""
}
report() {
    echo "== Debian 13: time of each step"
    printf '%s\n' "${times[@]}"
    if [ -n "$current" ]; then
        printf '  %-32s %3d:%02d  FAILED\n' "$current" $(((SECONDS - started) / 60)) $(((SECONDS - started) % 60))
    fi
}
trap report EXIT

build() {
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER_LAUNCHER=ccache
    cmake --build build --parallel 2
}

if [ "${1:-}" != --installed ]; then
    step "install" env DEBIAN_FRONTEND=noninteractive ./scripts/install-deps.sh
fi
[ "${1:-}" = --prepare ] && exit 0
echo "== $(. /etc/os-release && echo "$PRETTY_NAME"), Qt $(qtpaths6 --qt-query QT_VERSION)"
# reuse lint tells the tree's files from build output through git.
git init -q && git add -A
# Kept in the root, so the next run's build finds what this one compiled.
export CCACHE_DIR=/var/cache/ccache
step "build" build
step "ctest" ctest --test-dir build --output-on-failure
step "static checks" ./scripts/static-checks.sh build
