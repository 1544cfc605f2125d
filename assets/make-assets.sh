#!/usr/bin/env bash
# Rebuilds every game asset in assets/game from the generator's sources.
# Needs cmake, a C++17 compiler and lame. Usage: assets/make-assets.sh [BUILD_DIR]
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="${1:-$here/../build-assets/asset-generator}"

cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target asset_generator -j2 >/dev/null
cmake -DGENERATOR="$build/asset_generator" -DOUTPUT_DIR="$here/game" -P "$here/write-assets.cmake"

ls -l "$here/game"
