# Minimal Debian roots to test in, made by mmdebstrap and kept between runs; sourced by
# scripts/test-debian13.sh and scripts/test-arch.sh, which define die. Root is not needed: for
# anyone else the work inside a root runs in a user namespace of their subordinate ids
# (/etc/subuid and /etc/subgid, which adduser fills; uidmap), where they are root of the
# root's files. Such files go the same way:
#   bash -c 'source scripts/lib/debian-root.sh && as_root rm -rf build-arch build-debian13'
lib="${BASH_SOURCE[0]}"

# read_phases KNOWN ARGS...: sets the array phases to the phases named in ARGS (default:
# prepare, build and test), each one of the words of KNOWN.
read_phases() {
    local known=$1 phase
    shift
    phases=("$@")
    [ ${#phases[@]} -gt 0 ] || phases=(prepare build test)
    for phase in "${phases[@]}"; do
        [[ " $known " == *" $phase "* ]] || die "unknown phase '$phase' (${known// /, })"
    done
}

# as_root FUNCTION ARGS...: runs this file's FUNCTION as root in mount and process namespaces of
# its own, so that its mounts, its emulators' registrations and every process it leaves
# running end with it. Anyone but root gets their first block of subordinate ids, with root
# as the first, and keeps their own id as 65536, so that their files stay theirs.
as_root() {
    local user=()
    [ "$(id -u)" -eq 0 ] ||
        user=(--map-users=auto --map-groups=auto --map-user=65536 --map-group=65536 --setuid 0 --setgid 0)
    unshare "${user[@]}" --mount --pid --fork --mount-proc --kill-child \
        bash -c 'set -euo pipefail; source "$0"; "$@"' "$lib" "$@"
}

# emulate ARCH...: programs of each ARCH run through qemu-user, registered with this
# namespace's binfmt_misc: the machine's own for root; a private one for anyone else, on Linux
# 6.7 and later (before it, only what the machine registered, as systemd-binfmt does). The F
# flag loads the interpreter once, so the roots need no copy of it.
emulate() {
    local arch name binfmt=/proc/sys/fs/binfmt_misc
    mount -t binfmt_misc binfmt_misc "$binfmt" 2>/dev/null || return 0
    for arch in "$@"; do
        [ "$arch" != "$(dpkg --print-architecture)" ] || continue
        name="$(qemu_name "$arch")"
        # Another step may register it at the same moment.
        [ -e "$binfmt/qemu-$name" ] || binfmt_entry "$name" >"$binfmt/register" || [ -e "$binfmt/qemu-$name" ]
    done
}

# The name qemu gives architecture $1's interpreter. 32-bit x86 goes through it too: some
# x86-64 kernels, this machine's among them, are built without running 32-bit programs.
qemu_name() {
    case "$1" in
        arm64) echo aarch64 ;;
        armhf | armel) echo arm ;;
        ppc64el) echo ppc64le ;;
        *) echo "$1" ;;
    esac
}

# qemu-user-static's entry for interpreter $1. It ships none for i386 on an x86-64 machine,
# where the kernel usually runs 32-bit programs itself; that one is written here, matching a
# 32-bit little-endian x86 executable or shared object as qemu's own table does.
binfmt_entry() {
    local conf="/usr/lib/binfmt.d/qemu-$1.conf"
    if [ -f "$conf" ]; then
        grep -v '^#' "$conf"
    elif [ "$1" = i386 ]; then
        printf '%s\n' ':qemu-i386:M::\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00:\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff:/usr/bin/qemu-i386-static:F'
    else
        echo "no $conf (scripts/setup.sh test installs qemu-user-static)" >&2
        return 1
    fi
}

# make_root ROOT ARCHES PACKAGES RELEASE...: a minimal root in folder ROOT of the first
# RELEASE that mmdebstrap can make for the architectures ARCHES (comma-separated, the first
# native there), with PACKAGES. It is made beside ROOT and moved there whole, so that a root
# whose making was cut short is never taken for one.
make_root() {
    local root=$1 arches=$2 packages=$3 release log="$1.log"
    shift 3
    for release in "$@"; do
        if as_root mmdebstrap_root "$root.new" "$arches" "$release" "$packages" >"$log" 2>&1; then
            as_root rm -rf "$root"
            mv "$root.new" "$root"
            return 0
        fi
        echo "no $release root of $arches: $(grep -m 1 '^E: ' "$log" || tail -n 1 "$log")"
    done
    return 1
}

# mmdebstrap_root FOLDER ARCHES RELEASE PACKAGES, as root: the root itself. The maintainer
# scripts of a foreign architecture run emulated. Packages come from the release alone, not
# from its security and updates suites, which lack some of another architecture's builds: a
# root of two architectures needs the same versions in both.
mmdebstrap_root() {
    emulate ${2//,/ }
    rm -rf "$1"
    mmdebstrap --mode=root --variant=minbase --architectures="$2" --include="$4" \
        --setup-hook='sed -i "/-security\|-updates/d" "$1/etc/apt/sources.list"' "$3" "$1"
}

# in_roots ARCH SRC COMMAND_LINE ROOT...: runs the command line in the first ROOT, in /src,
# with a plain environment and programs of ARCH emulated where they are foreign. Every ROOT
# sees folder SRC as its /src, so that a build's own paths hold in each.
in_roots() {
    as_root run_in_roots "$@"
}

run_in_roots() {
    local arch=$1 src=$2 command_line=$3 root
    shift 3
    emulate "$arch"
    for root in "$@"; do mount_root "$root" "$src"; done
    chroot "$1" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb DEBIAN_FRONTEND=noninteractive \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        bash -c "cd /src && $command_line"
}

# mount_root ROOT SRC. The root is a mount point of its own, as / is on a real machine: tools
# such as unshare -m (the read-only folder drill) change the propagation of / and fail on a
# plain folder.
mount_root() {
    local root=$1
    mount --bind "$root" "$root"
    mount -t proc proc "$root/proc"
    mount --rbind /sys "$root/sys"
    mount --rbind /dev "$root/dev"
    mount -t tmpfs -o mode=1777 tmpfs "$root/tmp"
    mkdir -p "$root/src" "$2"
    mount --bind "$2" "$root/src"
    cp /etc/resolv.conf "$root/etc/resolv.conf"
}

# copy_tree REPO FOLDER: a clean copy of the working tree of REPO in FOLDER, whose files
# belong to the roots' root: tracked files as they are now, and new files git does not ignore.
copy_tree() {
    (cd "$1" && git ls-files -z --cached --others --exclude-standard |
        while IFS= read -r -d '' file; do [ -e "$file" ] && printf '%s\0' "$file"; done |
        tar --null -T - -cf -) | as_root unpack_tree "$2"
}

unpack_tree() {
    rm -rf "$1"
    mkdir -p "$1"
    tar --no-same-owner -xf - -C "$1"
}
