#!/usr/bin/env bash
# Builds everything and runs every test; without a display the tests run
# under a virtual X server. Prints the wall-clock and CPU time of each stage.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${TEMBRIX_BUILD_DIR:-$root/build/test}"
sanitized="${TEMBRIX_FUZZ_BUILD_DIR:-$root/build/fuzz}"

. "$root/scripts/stage-times.sh"
stage_init

stage_begin deps
"$root/scripts/install-deps.sh"
stage_end

stage_begin "linux build"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$build"
stage_end

stage_begin "linux tests"
(
    cd "$build"
    jobs="$(nproc)"
    if [ -z "${DISPLAY:-}" ]; then
        # -noreset: a server that resets whenever its last client leaves
        # breaks the connection of a test that connects meanwhile (SIGPIPE).
        xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" ctest --output-on-failure -j "$jobs"
    else
        ctest --output-on-failure -j "$jobs"
    fi
)
stage_end

# The Windows plug-ins: the x64 ones with their tests, run under Wine, and the
# x86 ones, built and checked (TEMBRIX_SKIP_WINDOWS=1 leaves this out of quick
# local runs). The script times its own stages.
if [ "${TEMBRIX_SKIP_WINDOWS:-0}" != "1" ]; then
    "$root/scripts/build-windows.sh" --check
fi

# The state restore takes bytes from any project file: fuzz it for a bounded
# time (TEMBRIX_SKIP_FUZZ=1 leaves it out of quick local runs).
if [ "${TEMBRIX_SKIP_FUZZ:-0}" != "1" ]; then
    # The clang sanitizer build that the fuzzer and the stress run share,
    # built here so that its time shows apart from theirs.
    stage_begin "sanitizer build"
    "$root/scripts/configure-sanitized.sh" "$sanitized"
    cmake --build "$sanitized"
    stage_end

    stage_begin fuzz
    TEMBRIX_FUZZ_BUILD_DIR="$sanitized" "$root/scripts/fuzz.sh"
    stage_end

    # The host stress test again, for longer, in the same sanitizer build.
    stage_begin stress
    TEMBRIX_FUZZ_BUILD_DIR="$sanitized" "$root/scripts/stress.sh"
    stage_end

    # The lifetime tests (nothing dangles once its owner is gone) in the same
    # sanitizer build, which reports a touch the plain run may survive.
    stage_begin lifetime
    TEMBRIX_FUZZ_BUILD_DIR="$sanitized" "$root/scripts/lifetime.sh"
    stage_end
fi
