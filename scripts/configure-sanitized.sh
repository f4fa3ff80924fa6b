#!/usr/bin/env bash
# Configures the clang build with AddressSanitizer and UndefinedBehaviorSanitizer
# that the state fuzzer and the host stress test share (one library build for
# both): scripts/fuzz.sh and scripts/stress.sh call it with the build folder.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$1"

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTEMBRIX_FUZZ=ON -DTEMBRIX_BUILD_STRESS=ON -DTEMBRIX_BUILD_TESTS=OFF -DTEMBRIX_BUILD_BENCH=OFF
