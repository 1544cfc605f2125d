#!/usr/bin/env bash
# Runs the test suite on Debian 13 ("trixie"), where SDL 1.2's interface is sdl12-compat over
# SDL 2, with Mesa 25, GCC 14 and clang 19, in a minimal root that mmdebstrap makes once, with
# what testing needs (scripts/setup.sh test), and that stays in build-debian13/root:
#   scripts/test-debian13.sh [prepare|build|test|bench]...   (default: the first three, in that order)
#     prepare  make the root if there is none
#     build    put a clean copy of the working tree in /src there, build the "ci" preset
#              (warnings are errors) and run clang-tidy
#     test     run every CTest test there; then install the package built here
#              (scripts/package.sh) with apt, start it under Xvfb, end it with Escape and purge it
#     bench    run the benchmark's start-up section (scripts/bench.sh startup) on a copy of its
#              own, leaving /src and its build to the other phases: the figures of sdl12-compat
#              and Mesa 25
# Root is not needed (see scripts/lib/debian-root.sh).
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
place="$repo/build-debian13"
root="$place/root"
host_arch="$(dpkg --print-architecture)"

say() { echo "debian13: $*"; }
die() { echo "debian13: $*" >&2; exit 1; }

source "$repo/scripts/lib/debian-root.sh"
read_phases "prepare build test bench" "$@"

run() { in_roots "$host_arch" "$place/src" "$1" "$root"; }

prepare() {
    mkdir -p "$place"
    [ -d "$root" ] || make_root "$root" "$host_arch" "$(bash "$repo/scripts/setup.sh" test --list)" trixie ||
        die "mmdebstrap failed (log: $root.log)"
    say "root ready: $(run '. /etc/os-release; echo "$PRETTY_NAME"; g++ --version | head -n 1')"
}

# Set-up runs first, quick when nothing is missing: it adds what was added to its lists since
# the root was made.
build() {
    copy_tree "$repo" "$place/src"
    run "bash scripts/setup.sh test && cmake --preset ci >/dev/null && cmake --build --preset ci -j\$(nproc)" ||
        die "the ci build failed"
    run "bash scripts/tidy.sh" || die "clang-tidy found something"
}

# The package this machine builds (Debian 12's), installed and played in the Debian 13 root.
package_from_here() {
    local deb
    deb="$(bash "$repo/scripts/package.sh" 2>"$place/package.log")" ||
        die "scripts/package.sh failed: $(tail -n 5 "$place/package.log")"
    as_root cp "$deb" "$place/src/build/"
    run "SKARNHOLT_PACKAGE=/src/build/$(basename "$deb") SKARNHOLT_GAME_DIR=/src/build/game \
         SKARNHOLT_TOOLS_DIR=/src/build/test-tools SKARNHOLT_SOURCE_DIR=/src \
         python3 -m pytest -q -rs -p no:cacheprovider tests/e2e/test_package_install.py" || die "the package built here failed on Debian 13"
}

run_tests() {
    run "ctest --preset ci" || die "CTest failed"
    package_from_here
}

run_bench() {
    copy_tree "$repo" "$place/bench"
    in_roots "$host_arch" "$place/bench" "bash scripts/bench.sh startup" "$root" || die "the benchmark failed"
}

for phase in "${phases[@]}"; do
    [ "$phase" = prepare ] || [ -d "$root" ] || die "no root yet: run the prepare phase first"
    case "$phase" in
        prepare) prepare ;;
        build) build ;;
        test) run_tests ;;
        bench) run_bench ;;
    esac
done
say "${phases[*]}: PASS in $SECONDS s"
