# What scripts/lib/debian-root.sh promises the scripts that test in Debian roots: a step's
# processes end with it; a root is made from the first release that can be had, and one whose
# making failed is never left to be taken for a root; a copy of the working tree has what git
# tracks or would track, as it is now, and nothing older. mmdebstrap is a stand-in here.
set -euo pipefail
source "$(dirname "$0")/../../scripts/lib/debian-root.sh"

fail() { echo "FAIL: $*" >&2; exit 1; }
die() { fail "$@"; }

scratch="$(mktemp -d)"
trap 'as_root rm -rf "$scratch" 2>/dev/null || rm -rf "$scratch"' EXIT
host="$(dpkg --print-architecture)"
if ! as_root true 2>/dev/null; then
    [ "$(id -u)" -ne 0 ] || fail "root cannot enter namespaces of its own"
    echo "SKIP: no user namespace here (no subordinate ids in /etc/subuid for $(id -un)?)"
    exit 77
fi

# A server a test leaves behind in a root does not outlive the step. The stand-in for one ends
# by itself, and its run time tells it from another run's.
leftovers() {
    local marker="30.$$"
    as_root bash -c "setsid sleep $marker >/dev/null 2>&1 &"
    sleep 0.5
    ! pgrep -fx "sleep $marker" >/dev/null || fail "a process left running by a step outlived it"
}

# A stand-in for mmdebstrap on the PATH: it writes the sources mmdebstrap writes by default
# and runs the setup hook on them; it fails, after making part of the folder, for the releases
# listed in $scratch/unavailable, and else writes its arguments into the folder.
stand_in_mmdebstrap() {
    mkdir -p "$scratch/bin"
    cat >"$scratch/bin/mmdebstrap" <<'STAND_IN'
#!/usr/bin/env bash
folder="${*: -1}" release="${*: -2:1}"
mkdir -p "$folder/etc/apt"
printf 'deb http://mirror.invalid/debian %s main\n' "$release" "$release-updates" >"$folder/etc/apt/sources.list"
echo "deb http://security.invalid/debian-security $release-security main" >>"$folder/etc/apt/sources.list"
for argument in "$@"; do
    [[ $argument != --setup-hook=* ]] || sh -c "${argument#--setup-hook=}" exec "$folder"
done
if grep -qx "$release" "$(dirname "$0")/../unavailable"; then
    echo "E: Couldn't download packages of $release"
    exit 1
fi
echo "$*" >"$folder/etc/made-with"
STAND_IN
    chmod +x "$scratch/bin/mmdebstrap"
}

root_from_first_release_there() {
    printf '%s\n' trixie >"$scratch/unavailable"
    PATH="$scratch/bin:$PATH" make_root "$scratch/made-root" "$host" "xvfb cmake" trixie bookworm \
        >"$scratch/make.out" || fail "no root made: $(cat "$scratch/make.out")"
    grep -q "no trixie root of $host: E: Couldn't download" "$scratch/make.out" ||
        fail "the release that failed is not told: $(cat "$scratch/make.out")"
    local made
    made="$(cat "$scratch/made-root/etc/made-with")"
    [[ $made == *"--architectures=$host "* && $made == *"--include=xvfb cmake "* &&
        $made == *" bookworm $scratch/made-root.new" ]] || fail "mmdebstrap was asked for something else: $made"
    [ "$(cat "$scratch/made-root/etc/apt/sources.list")" = "deb http://mirror.invalid/debian bookworm main" ] ||
        fail "the root's packages come from more than the release: $(cat "$scratch/made-root/etc/apt/sources.list")"
    [ ! -e "$scratch/made-root.new" ] || fail "the folder the root was made in stayed"
}

no_root_when_every_release_fails() {
    printf '%s\n' trixie bookworm >"$scratch/unavailable"
    ! PATH="$scratch/bin:$PATH" make_root "$scratch/none" "$host" cmake trixie bookworm >/dev/null ||
        fail "make_root succeeded with no release to be had"
    [ ! -e "$scratch/none" ] || fail "a root whose making failed is there to be taken for one"
}

# A tracked file, a deleted tracked file, a new file and an ignored one; and the copy's folder
# holding a file from an earlier copy.
copy_of_working_tree() {
    local repo="$scratch/repo" copy="$scratch/copy"
    mkdir -p "$repo/sub"
    git -C "$repo" init -q
    echo tracked >"$repo/sub/tracked"
    echo gone >"$repo/gone"
    echo ignored >"$repo/.gitignore"
    git -C "$repo" add -A
    git -C "$repo" -c user.name=t -c user.email=t@t.invalid commit -q -m files
    rm "$repo/gone"
    echo changed >"$repo/sub/tracked"
    echo new >"$repo/new"
    echo build output >"$repo/ignored"
    as_root bash -c "mkdir -p '$copy' && echo stale >'$copy/stale'"
    copy_tree "$repo" "$copy" || fail "copy_tree failed"
    [ "$(cd "$copy" && find . -type f | sort | tr '\n' ' ')" = "./.gitignore ./new ./sub/tracked " ] ||
        fail "the copy holds $(cd "$copy" && find . -type f | sort | tr '\n' ' ')"
    [ "$(cat "$copy/sub/tracked")" = changed ] || fail "the copy has a tracked file as it was committed"
}

leftovers
stand_in_mmdebstrap
root_from_first_release_there
no_root_when_every_release_fails
copy_of_working_tree
echo "PASS"
