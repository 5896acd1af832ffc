#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Sets up what is missing, builds, and runs every test headless: once as is,
# once under AddressSanitizer and UndefinedBehaviorSanitizer; then the static
# checks (clang-tidy, clazy, qmllint) and a game under valgrind; then the
# same tree in a Debian 13 root (scripts/debian13.sh: Qt 6.8, GCC 14, the
# build, the CTest suite and the static checks). Prints the time of each stage
# at the end, also when one fails. TAMBLIK_DEBIAN13=0 leaves the Debian 13
# stage out.
set -euo pipefail
cd "$(dirname "$0")/.."

times=()
current=""
started=0
stage() {
    current=$1
    started=$SECONDS
    shift
    "$@"
    times+=("$(printf '%-34s %3d:%02d' "$current" $(((SECONDS - started) / 60)) $(((SECONDS - started) % 60)))")
    current=""
}
report() {
    echo "== time of each stage"
    printf '%s\n' "${times[@]}"
    if [ -n "$current" ]; then
        printf '%-34s %3d:%02d  FAILED\n' "$current" $(((SECONDS - started) / 60)) $(((SECONDS - started) % 60))
    fi
    printf '%-34s %3d:%02d\n' "all" $((SECONDS / 60)) $((SECONDS % 60))
}
trap report EXIT

configure_and_build() {
    local dir=$1
    shift
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug "$@"
    cmake --build "$dir" --parallel
}

stage "install" ./scripts/install-deps.sh
stage "build" configure_and_build build
stage "ctest" ctest --test-dir build --output-on-failure
stage "build, sanitizers" configure_and_build build-asan -DTAMBLIK_SANITIZE=ON
stage "ctest, sanitizers" ctest --test-dir build-asan --output-on-failure
stage "static checks" ./scripts/static-checks.sh build
stage "valgrind" ./scripts/valgrind.sh build
if [ "${TAMBLIK_DEBIAN13:-1}" != 0 ]; then
    stage "Debian 13 (build, ctest, static)" ./scripts/debian13.sh
fi
