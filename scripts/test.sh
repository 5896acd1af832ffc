#!/usr/bin/env bash
# Sets up what is missing, builds, and runs every test headless: once as is,
# once under AddressSanitizer and UndefinedBehaviorSanitizer; then the static
# checks (clang-tidy, clazy, qmllint) and a game under valgrind.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh

run_suite() {
    local dir=$1
    shift
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug "$@"
    cmake --build "$dir" --parallel
    ctest --test-dir "$dir" --output-on-failure
}

run_suite build
run_suite build-asan -DTAMBLIK_SANITIZE=ON
./scripts/static-checks.sh build
./scripts/valgrind.sh build
