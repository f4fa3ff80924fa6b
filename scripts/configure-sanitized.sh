#!/usr/bin/env bash
# Configures the clang build with AddressSanitizer and UndefinedBehaviorSanitizer
# that the state fuzzer, the host stress test and the lifetime tests share (one
# library build for all): scripts/fuzz.sh, scripts/stress.sh and
# scripts/lifetime.sh call it with the build folder.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$1"

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTEMBRIX_FUZZ=ON -DTEMBRIX_BUILD_STRESS=ON -DTEMBRIX_BUILD_LIFETIME=ON -DTEMBRIX_BUILD_TESTS=OFF -DTEMBRIX_BUILD_BENCH=OFF
