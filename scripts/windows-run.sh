#!/usr/bin/env bash
# Runs a Windows program of a build under Wine, as CTest's emulator for the Windows tests:
#   scripts/windows-run.sh BUILD_DIR PROGRAM.exe [ARGUMENTS...]
# with the build's own Wine prefix (BUILD_DIR/wine), the game's folder (its DLLs) on Wine's
# search path, and Wine's own messages off. scripts/test-windows.sh makes the prefix and
# starts its server first, so that no Wine helper holds the caller's output open.
set -euo pipefail
build_dir=$(cd "$1" && pwd)
shift
export WINEPREFIX="$build_dir/wine"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEPATH="Z:${build_dir//\//\\}\\game"
exec wine "$@"
