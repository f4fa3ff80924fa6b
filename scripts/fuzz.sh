#!/usr/bin/env bash
# Builds the state fuzzer with clang and sanitizers and runs it for a bounded
# time (FUZZ_SECONDS, default 60) from the committed seed corpus.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${TEMBRIX_FUZZ_BUILD_DIR:-$root/build/fuzz}"
seconds="${FUZZ_SECONDS:-60}"

"$root/scripts/install-deps.sh"

"$root/scripts/configure-sanitized.sh" "$build"
cmake --build "$build" --target tembrix_state_fuzzer

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/corpus"

cd "$work"
UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
"$build/fuzz/tembrix_state_fuzzer" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 \
    -print_final_stats=1 "$work/corpus" "$root/fuzz/corpus"
echo "state fuzzer: ${seconds}s without findings"
