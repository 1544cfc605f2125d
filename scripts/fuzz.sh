#!/usr/bin/env bash
# Builds the libFuzzer targets of every file the game reads with clang (preset "fuzzing",
# build-fuzz/) and runs each in turn for a while on one job:
#   scripts/fuzz.sh [seconds per target]   (default 45)
# Targets: obj (the model and its materials), bmp (textures), wav (explosions), mp3 (music),
# each seeded from tests/fuzz/<target>-corpus with tests/fuzz/<target>.dict.
# Any crash, leak, undefined behaviour, hang (-timeout) or single allocation over 256 MB
# (-malloc_limit_mb) is a finding and fails the script; its input is kept as
# build-fuzz/artifacts/<target>-*. Without clang the fuzzing is skipped.
set -euo pipefail

seconds="${1:-45}"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
if ! command -v clang++ >/dev/null; then
    echo "fuzz: clang++ not found, fuzzing skipped"
    exit 0
fi

build="$root/build-fuzz"
(cd "$root" && cmake --preset fuzzing >/dev/null && cmake --build --preset fuzzing -j2 >/dev/null)
mkdir -p "$build/artifacts"

# The fuzzers add inputs to their corpora and write their files: keep all of that out of the
# tree, in memory where the machine has a tmpfs for it (the sound targets hand every input to
# the loaders as a file, and run several times faster when no disk is behind it).
work="$(mktemp -d -p /dev/shm 2>/dev/null || mktemp -d)"
trap 'rm -rf "$work"' EXIT

findings=0
for target in obj bmp wav mp3; do
    fuzzer="$build/${target}_fuzzer"
    [ "$target" = obj ] && fuzzer="$build/obj_reader_fuzzer"
    cp -r "$root/tests/fuzz/$target-corpus" "$work/$target-corpus"
    # The readers' messages on standard error are closed off (-close_fd_mask=2);
    # libFuzzer and the sanitizers still report there.
    if ! (cd "$work" && TMPDIR="$work" nice -n 10 "$fuzzer" "$work/$target-corpus" \
            -max_total_time="$seconds" -timeout=10 -malloc_limit_mb=256 -close_fd_mask=2 \
            -dict="$root/tests/fuzz/$target.dict" \
            -artifact_prefix="$build/artifacts/$target-" </dev/null); then
        # A library that smashes the stack can take the fuzzer down before it saves the
        # input; the last file the target wrote for the loaders is that input.
        for last in "$work/$target"*-fuzz-*/fuzz.*; do
            if [ -e "$last" ]; then cp "$last" "$build/artifacts/$target-last-input.${last##*.}"; fi
        done
        echo "fuzz: FINDING in $target, see the input in $build/artifacts/" >&2
        findings=$((findings + 1))
    fi
done
if [ "$findings" -gt 0 ]; then
    exit 1
fi
echo "fuzz: no finding in ${seconds} s for each of obj, bmp, wav, mp3"
