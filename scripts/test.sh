#!/usr/bin/env bash
# Builds everything and runs every test; without a display the tests run
# under a virtual X server.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${TEMBRIX_BUILD_DIR:-$root/build/test}"

"$root/scripts/install-deps.sh"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$build"

cd "$build"
jobs="$(nproc)"
if [ -z "${DISPLAY:-}" ]; then
    xvfb-run -a -s "-screen 0 1920x1080x24" ctest --output-on-failure -j "$jobs"
else
    ctest --output-on-failure -j "$jobs"
fi

# The Windows plug-ins: the x64 ones with their tests, run under Wine, and the
# x86 ones, built and checked (TEMBRIX_SKIP_WINDOWS=1 leaves this out of quick
# local runs).
if [ "${TEMBRIX_SKIP_WINDOWS:-0}" != "1" ]; then
    "$root/scripts/build-windows.sh" --check
fi

# The state restore takes bytes from any project file: fuzz it for a bounded
# time (TEMBRIX_SKIP_FUZZ=1 leaves it out of quick local runs).
if [ "${TEMBRIX_SKIP_FUZZ:-0}" != "1" ]; then
    "$root/scripts/fuzz.sh"

    # The host stress test again, for longer, in the same sanitizer build.
    "$root/scripts/stress.sh"
fi
