#!/usr/bin/env bash
# Builds the lifetime tests in the fuzzer's sanitizer build (clang,
# AddressSanitizer and UndefinedBehaviorSanitizer; the library is compiled once
# for all) and runs the tests listed beside the program: a dialog, menu or
# deferred call that touches its gone owner is reported there even when the
# plain build survives it. Fewer tests run than listed fails the run.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${TEMBRIX_FUZZ_BUILD_DIR:-$root/build/fuzz}"

"$root/scripts/install-deps.sh"
"$root/scripts/configure-sanitized.sh" "$build"
cmake --build "$build" --target tembrix_lifetime_tests

mapfile -t names < "$build/tembrix_lifetime_tests.list"
filter="$(IFS=:; echo "${names[*]}")"

cmd=(env UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$root/tests/ubsan.supp"
     LSAN_OPTIONS="suppressions=$root/tests/lsan.supp"
     "$build/tembrix_lifetime_tests" --gtest_filter="$filter")

log="$(mktemp)"
trap 'rm -f "$log"' EXIT

if [ -z "${DISPLAY:-}" ]; then
    xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" "${cmd[@]}" 2>&1 | tee "$log"
else
    "${cmd[@]}" 2>&1 | tee "$log"
fi

ran="$(sed -n 's/^\[==========\] \([0-9]*\) tests\{0,1\} from .* ran\..*/\1/p' "$log")"
if [ "${ran:-0}" != "${#names[@]}" ]; then
    echo "lifetime tests: ${ran:-0} of the ${#names[@]} listed ran (a listed test renamed or gone?)" >&2
    exit 1
fi
echo "lifetime tests under sanitizers: ${ran} without findings"
