#!/usr/bin/env bash
# Builds the fuzz targets with clang and sanitizers and runs each for a
# bounded time from its committed seeds: the state restore (FUZZ_SECONDS,
# default 60) and then the VST3 component state through the framework's
# wrapper (FUZZ_VST3_SECONDS, default 30), beside preset archives and unit
# samples (FUZZ_FILE_SECONDS, default 45 each, one after the other). A finding
# fails the run; its input is kept under build/fuzz/findings and printed in
# base64.
#
#   scripts/fuzz.sh --write-seeds   writes the preset, unit-sample and VST3
#                                   state seeds into fuzz/ again (they are
#                                   committed; the findings kept beside them
#                                   stay)
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${TEMBRIX_FUZZ_BUILD_DIR:-$root/build/fuzz}"
seconds="${FUZZ_SECONDS:-60}"
fileSeconds="${FUZZ_FILE_SECONDS:-45}"
vst3Seconds="${FUZZ_VST3_SECONDS:-30}"

"$root/scripts/install-deps.sh"
"$root/scripts/configure-sanitized.sh" "$build"

if [ "${1:-}" = "--write-seeds" ]; then
    cmake --build "$build" --target tembrix_fuzz_seed_writer
    UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$root/tests/ubsan.supp" \
        "$build/fuzz/tembrix_fuzz_seed_writer" "$root/fuzz/corpus-preset" "$root/fuzz/corpus-unit-sample" "$root/fuzz/corpus-vst3-state"
    exit 0
fi

cmake --build "$build" --target tembrix_state_fuzzer tembrix_vst3_state_fuzzer tembrix_preset_fuzzer tembrix_unit_sample_fuzzer

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
findings="$build/findings"
mkdir -p "$findings"

# run_fuzzer NAME SECONDS DICTIONARY SEED_FOLDER...
run_fuzzer() {
    local name="$1" time="$2" dictionary="$3"
    shift 3
    local corpus="$work/$name"
    local artifacts="$findings/$name"
    rm -rf "$artifacts"
    mkdir -p "$corpus" "$artifacts"

    local dictionaryOption=()
    if [ -n "$dictionary" ]; then
        dictionaryOption=(-dict="$root/fuzz/$dictionary")
    fi

    if ! (cd "$corpus" && \
          UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$root/tests/ubsan.supp" \
          "$build/fuzz/tembrix_${name}_fuzzer" -max_total_time="$time" -timeout=20 -rss_limit_mb=4096 \
              -print_final_stats=1 -artifact_prefix="$artifacts/" "${dictionaryOption[@]}" "$corpus" "$@"); then
        echo "${name} fuzzer: FINDING" >&2
        for input in "$artifacts"/*; do
            [ -f "$input" ] || continue
            echo "reproducer: $input (replay: $build/fuzz/tembrix_${name}_fuzzer $input)" >&2
            if [ "$(stat -c %s "$input")" -le 65536 ]; then
                echo "base64:" >&2
                base64 -w 100 "$input" >&2
            fi
        done
        exit 1
    fi
    echo "${name} fuzzer: ${time}s without findings"
}

# Each fuzzer runs on one core: the two state fuzzers, one after the other,
# beside the two file fuzzers, one after the other, so two cores finish in
# the time of the longer lane. Each lane's output is shown when it ends.
( run_fuzzer state "$seconds" state.dict "$root/fuzz/corpus" &&
  run_fuzzer vst3_state "$vst3Seconds" "" "$root/fuzz/corpus-vst3-state" ) > "$work/state.log" 2>&1 &
stateLane=$!
( run_fuzzer preset "$fileSeconds" preset.dict "$root/fuzz/corpus-preset" &&
  run_fuzzer unit_sample "$fileSeconds" unit-sample.dict "$root/fuzz/corpus-unit-sample" ) > "$work/files.log" 2>&1 &
filesLane=$!

status=0
wait "$stateLane" || status=1
cat "$work/state.log"
wait "$filesLane" || status=1
cat "$work/files.log"
exit "$status"
