#!/usr/bin/env bash
# Builds the host stress test in the fuzzer's sanitizer build (clang,
# AddressSanitizer and UndefinedBehaviorSanitizer; the library is compiled once
# for both) and runs it for STRESS_SECONDS (default 20).
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${TEMBRIX_FUZZ_BUILD_DIR:-$root/build/fuzz}"
seconds="${STRESS_SECONDS:-20}"

"$root/scripts/install-deps.sh"
"$root/scripts/configure-sanitized.sh" "$build"
cmake --build "$build" --target tembrix_host_stress

cmd=(env TEMBRIX_STRESS_SECONDS="$seconds"
     UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$root/tests/ubsan.supp"
     "$build/tembrix_host_stress")

if [ -z "${DISPLAY:-}" ]; then
    xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" "${cmd[@]}"
else
    "${cmd[@]}"
fi
echo "host stress under sanitizers: ${seconds}s without findings"
