#!/usr/bin/env bash
# Builds the Release plug-ins (VST3, VST2, Standalone) and installs them where
# Linux hosts look. With --run it also starts the Standalone.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${TEMBRIX_BUILD_DIR:-$root/build/release}"

run=0
for arg in "$@"; do
    case "$arg" in
        --run) run=1 ;;
        *) echo "usage: $0 [--run]" >&2; exit 2 ;;
    esac
done

"$root/scripts/install-deps.sh"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DTEMBRIX_BUILD_TESTS=OFF -DTEMBRIX_BUILD_BENCH=OFF
cmake --build "$build" --target Tembrix_VST3 Tembrix_VST Tembrix_Standalone

artefacts="$build/Tembrix_artefacts/Release"
mkdir -p "$HOME/.vst3" "$HOME/.vst"
rm -rf "$HOME/.vst3/Tembrix.vst3"
cp -r "$artefacts/VST3/Tembrix.vst3" "$HOME/.vst3/"
cp "$artefacts/VST/libTembrix.so" "$HOME/.vst/Tembrix.so"

echo "VST3:       $HOME/.vst3/Tembrix.vst3"
echo "VST2:       $HOME/.vst/Tembrix.so"
echo "Standalone: $artefacts/Standalone/Tembrix"

if ((run)); then
    exec "$artefacts/Standalone/Tembrix"
fi
