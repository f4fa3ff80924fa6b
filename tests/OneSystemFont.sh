#!/bin/sh
# Runs the drawing tests (those under tests/gui) with the machine's fonts
# reduced to the one face in FONT_FOLDER, in SHARDS processes at once: the
# tests spend most of their time waiting for timers and messages, so the
# shards share the cores well. Prints the failures of every shard that fails.
#
#   OneSystemFont.sh TEST_PROGRAM FONT_FOLDER SHARDS
set -u

program="$1"
fonts="$2"
shards="$3"

logs="$(mktemp -d)"
trap 'rm -rf "$logs"' EXIT

pids=""
shard=0
while [ "$shard" -lt "$shards" ]; do
    JUCE_FONT_PATH="$fonts" GTEST_TOTAL_SHARDS="$shards" GTEST_SHARD_INDEX="$shard" \
        "$program" --tests-under=gui --gtest_brief=1 > "$logs/$shard.log" 2>&1 &
    pids="$pids $!"
    shard=$((shard + 1))
done

status=0
shard=0
for pid in $pids; do
    if ! wait "$pid"; then
        status=1
        echo "== shard $shard of $shards, with only $(ls "$fonts") as the system's fonts:"
        cat "$logs/$shard.log"
    fi
    shard=$((shard + 1))
done

[ "$status" -eq 0 ] && echo "$shards shards passed with only $(ls "$fonts") as the system's fonts"
exit "$status"
