#!/usr/bin/env bash
# Builds the gallery program in the test build and writes its pictures of the
# panels and looks beside it (build/test/gallery/*.png); without a display it
# runs under a virtual X server. Arguments go to the program, for example
#   scripts/gallery.sh --gtest_filter='GridPanels*'
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${TEMBRIX_BUILD_DIR:-$root/build/test}"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" --target tembrix_gallery

cmd=("$build/gallery/tembrix_gallery" "$@")

if [ -z "${DISPLAY:-}" ]; then
    xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" "${cmd[@]}"
else
    "${cmd[@]}"
fi
echo "pictures in $build/gallery"
