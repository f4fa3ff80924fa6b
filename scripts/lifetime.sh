#!/usr/bin/env bash
# Builds the lifetime tests in the fuzzer's sanitizer build (clang,
# AddressSanitizer and UndefinedBehaviorSanitizer; the library is compiled once
# for all) and runs them: a dialog, menu or deferred call that touches its
# gone owner is reported there even when the plain build survives it.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${TEMBRIX_FUZZ_BUILD_DIR:-$root/build/fuzz}"

"$root/scripts/install-deps.sh"
"$root/scripts/configure-sanitized.sh" "$build"
cmake --build "$build" --target tembrix_lifetime_tests

cmd=(env UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$root/tests/ubsan.supp"
     "$build/tembrix_lifetime_tests" "$@")

if [ -z "${DISPLAY:-}" ]; then
    xvfb-run -a -s "-screen 0 1920x1080x24" "${cmd[@]}"
else
    "${cmd[@]}"
fi
echo "lifetime tests under sanitizers: no findings"
