#!/usr/bin/env bash
# Tests the game on another of Debian's architectures (arm64, armhf, armel, i386, ppc64el,
# riscv64, s390x), run by qemu-user, in minimal roots that mmdebstrap makes once and that stay
# in build-arch/ARCH/ for later runs:
#   scripts/test-arch.sh ARCH [prepare|build|test]...   (default: all three, in that order)
#     prepare  make the roots if there are none: the target root, of ARCH alone, with what
#              playing the package there needs (scripts/setup.sh target); and the cross root,
#              of this machine's architecture with ARCH's beside it, with Debian's cross
#              compilers, ARCH's libraries and the tools the tests drive the game with
#              (scripts/setup.sh cross)
#     build    put a clean copy of the working tree in /src, which both roots share; build the
#              "ci" preset there for ARCH (warnings are errors) and the Debian package
#     test     in the cross root: the unit and GL tests and the end-to-end tests chosen below,
#              through CTest: the game and the test programs run emulated, the X server, xdotool
#              and ImageMagick at this machine's speed; then, in the target root, the package
#              installed with apt, started under Xvfb, ended with Escape and purged
# Debian 13 where its packages for ARCH can be had, else Debian 12; the cross root follows the
# target's release. Root is not needed (see scripts/lib/debian-root.sh).
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
arch="${1:-}"
[ $# -gt 0 ] && shift
place="$repo/build-arch/$arch"
target="$place/target"
cross="$place/cross"

say() { echo "arch $arch: $*"; }
die() { echo "arch $arch: $*" >&2; exit 1; }

case "$arch" in
    arm64 | armhf | armel | i386 | ppc64el | riscv64 | s390x) ;;
    *) echo "usage: scripts/test-arch.sh arm64|armhf|armel|i386|ppc64el|riscv64|s390x [prepare|build|test]..." >&2; exit 2 ;;
esac
source "$repo/scripts/lib/debian-root.sh"
read_phases "prepare build test" "$@"
host_arch="$(dpkg --print-architecture)"
[ "$arch" != "$host_arch" ] || die "is this machine's own architecture: the test command runs it natively"

release() { sed -n 's/^VERSION_CODENAME=//p' "$target/etc/os-release"; }

prepare() {
    mkdir -p "$place"
    [ -d "$target" ] || make_root "$target" "$arch" "$(bash "$repo/scripts/setup.sh" target --list)" trixie bookworm ||
        die "mmdebstrap made no root of $arch (log: $target.log)"
    [ -d "$cross" ] || make_root "$cross" "$host_arch,$arch" \
        "$(SKARNHOLT_CROSS_ARCH=$arch bash "$repo/scripts/setup.sh" cross --list)" "$(release)" ||
        die "mmdebstrap made no cross root (log: $cross.log)"
    say "roots ready: $(on_target '. /etc/os-release; echo "$PRETTY_NAME"') of $arch;" \
        "$(on_cross "\$(dpkg-architecture -a $arch -qDEB_HOST_GNU_TYPE)-g++ --version | head -n 1")"
}

# Command lines in the roots, which see each other's /src; the cross root's builds are for ARCH.
on_target() { in_roots "$arch" "$place/src" "$1" "$target" "$cross"; }
on_cross() {
    in_roots "$arch" "$place/src" \
        "export SKARNHOLT_CROSS_ARCH=$arch CMAKE_TOOLCHAIN_FILE=/src/scripts/debian-cross.cmake; $1" "$cross" "$target"
}

# Emulated, the game's frames take seconds, and many more under load: armhf's pick tests took
# over 100 s each beside two other emulated runs. The tests' limits, there to catch a hang,
# are ten times this machine's.
time_scale=10

# Set-up runs first, quick when nothing is missing: it adds what was added to its lists since
# the roots were made.
build() {
    copy_tree "$repo" "$place/src"
    on_cross "bash scripts/setup.sh cross && cmake --preset ci -DSKARNHOLT_TEST_TIME_SCALE=$time_scale >/dev/null &&
              cmake --build --preset ci -j\$(nproc)" ||
        die "the ci build failed"
    on_cross "bash scripts/package.sh >/src/build/package-path 2>/src/build/package.log" ||
        die "scripts/package.sh failed: $(tail -n 5 "$place/src/build/package.log")"
    say "built $(basename "$(cat "$place/src/build/package-path")")"
}

# Under emulation the game draws a frame in a second or more, so only the end-to-end tests
# that say most about another architecture run: the picture's colours and textures, the text
# line, the pick with its explosion's moment, and start and quit. The others would add an
# hour; they test nothing that depends on the processor.
emulated_e2e='^e2e_test_(city_picture|overlay|pick|start_and_quit)$'

run_tests() {
    on_cross "ctest --preset ci -LE e2e" || die "CTest (unit and GL tests) failed"
    on_cross "ctest --preset ci -R '$emulated_e2e'" || die "CTest (end-to-end tests) failed"
    on_target "bash scripts/setup.sh target && SKARNHOLT_PACKAGE=\$(cat build/package-path) \
               SKARNHOLT_GAME_DIR=/src/build/game SKARNHOLT_TOOLS_DIR=/src/build/test-tools \
               SKARNHOLT_SOURCE_DIR=/src SKARNHOLT_TEST_TIME_SCALE=$time_scale \
               python3 -m pytest -q -rs -p no:cacheprovider tests/e2e/test_package_install.py" || die "the package failed on $arch"
}

for phase in "${phases[@]}"; do
    [ "$phase" = prepare ] || [ -d "$cross" ] || die "no roots yet: run the prepare phase first"
    case "$phase" in
        prepare) prepare ;;
        build) build ;;
        test) run_tests ;;
    esac
done
say "${phases[*]} on $(release): PASS in $SECONDS s"
