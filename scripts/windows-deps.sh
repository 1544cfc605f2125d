#!/usr/bin/env bash
# Builds SDL 1.2, libmad and SDL_mixer 1.2 for 64-bit Windows from Debian's source packages,
# with Debian's patches, into a prefix cached under build-windows-deps/ and printed last.
#   scripts/windows-deps.sh [--print-prefix]
# The prefix's name is a hash of the pinned versions, this script and the compiler, so a new
# version, an edited script or another compiler makes a new prefix; anything else reuses it.
# The source packages used are kept in the prefix's sources/ folder for the sources archive,
# and each package's Debian copyright file in licences/.
set -euo pipefail

cd "$(dirname "$0")/.."
root=$PWD

host=x86_64-w64-mingw32
sdl_version=1.2.15+dfsg2-8
mad_version=0.15.1b-11
mixer_version=1.2.12-17
# libmad's Debian 12 diff is gone from the registry; Debian 13's revision has the same upstream
# tarball and the same security patches, so it alone comes from Debian 13's sources.
mad_suite=trixie

cc="$host-gcc-posix"
cxx="$host-g++-posix"
jobs="${SKARNHOLT_JOBS:-2}"

cache_key() {
    {
        echo "$sdl_version $mad_version $mixer_version"
        sha256sum "$root/scripts/windows-deps.sh"
        "$cc" --version | head -n 1
    } | sha256sum | cut -c1-16
}

cache="$root/build-windows-deps"
prefix="$cache/prefix-$(cache_key)"
if [ "${1:-}" = "--print-prefix" ]; then
    echo "$prefix"
    exit 0
fi
if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    exit 0
fi

work="$cache/work"
# Prefixes of other versions, scripts or compilers are never used again.
rm -rf "$work" "$cache"/prefix-*
mkdir -p "$work" "$prefix/sources" "$prefix/licences"

# A private apt configuration: the machine's own mirrors with deb-src entries beside them, and
# the suite that libmad comes from; the machine's sources and lists stay as they are.
apt_dir="$work/apt"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/archives/partial" "$apt_dir/sources.list.d"

# Each "URI suite components" of the machine's deb entries, from both source list formats.
machine_deb_entries() {
    local file
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$file" ] || continue
        sed -n 's/^[[:space:]]*deb[[:space:]]\+\(\[[^]]*\][[:space:]]\+\)\?//p' "$file"
    done
    for file in /etc/apt/sources.list.d/*.sources; do
        [ -f "$file" ] || continue
        awk 'BEGIN { RS = ""; FS = "\n" }
             {
                 types = uris = suites = comps = ""; enabled = 1
                 for (i = 1; i <= NF; i++) {
                     line = $i
                     if (line ~ /^Types:/) { sub(/^Types:[ \t]*/, "", line); types = line }
                     else if (line ~ /^URIs:/) { sub(/^URIs:[ \t]*/, "", line); uris = line }
                     else if (line ~ /^Suites:/) { sub(/^Suites:[ \t]*/, "", line); suites = line }
                     else if (line ~ /^Components:/) { sub(/^Components:[ \t]*/, "", line); comps = line }
                     else if (line ~ /^Enabled:[ \t]*no/) { enabled = 0 }
                 }
                 if (!enabled || types !~ /(^| )deb( |$)/) next
                 n = split(uris, u, " "); m = split(suites, s, " ")
                 for (a = 1; a <= n; a++) for (b = 1; b <= m; b++) print u[a], s[b], comps
             }' "$file"
    done
}

write_private_sources() {
    local uri suite components debian_uri=""
    while read -r uri suite components; do
        echo "deb-src $uri $suite $components"
        # The mirror of the release itself (not its security or update suites) serves Debian 13 too.
        case "$suite" in
            *-security | *-updates | *-backports) ;;
            *) debian_uri=$uri ;;
        esac
    done < <(machine_deb_entries | sort -u)
    [ -n "$debian_uri" ] || { echo "windows-deps: no Debian mirror among the machine's apt sources" >&2; exit 1; }
    echo "deb-src $debian_uri $mad_suite main"
}
write_private_sources >"$apt_dir/sources.list"

apt_options=(
    -o "Dir::Etc::SourceList=$apt_dir/sources.list"
    -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
    -o "Dir::State::Lists=$apt_dir/lists"
    -o "Dir::Cache::Archives=$apt_dir/archives"
    -o "Dir::Cache::pkgcache=" -o "Dir::Cache::srcpkgcache="
    -o "APT::Get::List-Cleanup=false"
)
echo "windows-deps: reading Debian's source indexes" >&2
apt-get "${apt_options[@]}" update -qq >&2

# Downloads NAME=VERSION (checked against the signed index), unpacks it with its patches
# (dpkg-source checks the .dsc's checksums) and keeps the source package files.
fetch_source() {
    local name=$1 version=$2 folder=$3
    (cd "$work" && apt-get "${apt_options[@]}" source -qq --download-only "$name=$version" >&2)
    local dsc="$work/${name}_${version#*:}.dsc"
    (cd "$work" && dpkg-source -x "$dsc" "$folder" >&2)
    # Debian's record of the package's copyright holders and licences, shipped with the DLL.
    cp "$work/$folder/debian/copyright" "$prefix/licences/$name.txt"
    # The time stamp the package's own build would use, for what binutils writes into the DLL.
    SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l "$work/$folder/debian/changelog" -STimestamp)
    export SOURCE_DATE_EPOCH
    local file
    for file in "$dsc" $(awk '/^Files:/ { on = 1; next } /^[^ ]/ { on = 0 } on { print $3 }' "$dsc"); do
        cp "$work/$(basename "$file")" "$prefix/sources/"
    done
}

export PATH="$prefix/bin:$PATH"
export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig"
export CC="$cc" CXX="$cxx"
configure_flags=(--host="$host" --prefix="$prefix" --disable-static --enable-shared)
# No link time stamp in the DLLs' headers, so that a rebuild gives the same bytes (strip
# writes SOURCE_DATE_EPOCH there instead).
reproducible_link=-Wl,--no-insert-timestamp

# Only what the game ships: the package's DLL, stripped, stamped with its package's time.
strip_dll() {
    "$host-strip" --strip-unneeded "$prefix/bin/$1"
}

# Runs a build step with its output in the work folder's log, shown only when the step fails.
step() {
    if ! "$@" >>"$work/build.log" 2>&1; then
        echo "windows-deps: failed: $*" >&2
        tail -n 30 "$work/build.log" >&2
        return 1
    fi
}

build_sdl() {
    fetch_source libsdl1.2 "$sdl_version" sdl
    cd "$work/sdl"
    # Debian's build keeps sdl-config's libraries to SDL itself; on Windows the program also
    # needs SDL's main and the GUI subsystem from it.
    step patch -R -p1 -i debian/patches/dont_propagate_lpthread.diff
    # As Debian's rules regenerate it: SDL's own macros first, no config header rewrite.
    step env AUTOHEADER=true ACLOCAL="aclocal --force --install -I /usr/share/aclocal/ -I acinclude" \
        LIBTOOLIZE="libtoolize -fi" autoreconf -fi
    # No stdout.txt and stderr.txt beside the program: the game decides where its output goes.
    step ./configure "${configure_flags[@]}" --disable-stdio-redirect \
        LDFLAGS="$reproducible_link" lt_cv_deplibs_check_method=pass_all
    step make -j"$jobs"
    step make install
    strip_dll libSDL-1-2-0.dll
}

build_mad() {
    fetch_source libmad "$mad_version" mad
    cd "$work/mad"
    # As Debian's rules do: upstream's tarball lacks the GNU files automake asks for.
    step env AUTOMAKE="automake --foreign" autoreconf -fi
    step ./configure "${configure_flags[@]}"
    # libtool makes a DLL only of a library that promises no undefined symbols.
    step make -j"$jobs" LDFLAGS="-no-undefined $reproducible_link"
    step make install
    strip_dll libmad-0.dll
    # Upstream's build installs no pkg-config file; Debian's packaging adds this one.
    mkdir -p "$prefix/lib/pkgconfig"
    cat >"$prefix/lib/pkgconfig/mad.pc" <<PC
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: mad
Description: MPEG Audio Decoder
Version: ${mad_version%%-*}
Libs: -L\${libdir} -lmad
Cflags: -I\${includedir}
PC
}

build_mixer() {
    fetch_source sdl-mixer1.2 "$mixer_version" mixer
    cd "$work/mixer"
    # Its own copy of libtool's macros is older than the libtool that regenerates the build;
    # its other macros (SDL's, smpeg's) are still needed.
    rm -f acinclude/libtool.m4 acinclude/lt*.m4
    step env ACLOCAL="aclocal -I acinclude" AUTOMAKE="automake --foreign" autoreconf -fi
    # WAV and MP3 through libmad are all the game plays.
    step ./configure "${configure_flags[@]}" --with-sdl-prefix="$prefix" \
        --enable-music-wave --enable-music-mp3-mad-gpl --disable-music-mp3 \
        --disable-music-mod --disable-music-midi --disable-music-ogg --disable-music-flac --disable-music-cmd \
        CPPFLAGS="-I$prefix/include" LDFLAGS="-L$prefix/lib $reproducible_link" \
        lt_cv_deplibs_check_method=pass_all
    # The library alone: the demo programs do not link for Windows.
    step make -j"$jobs" build/libSDL_mixer.la
    step make install-hdrs install-lib
    strip_dll libSDL_mixer-1-2-0.dll
}

echo "windows-deps: building SDL $sdl_version" >&2
(build_sdl)
echo "windows-deps: building libmad $mad_version" >&2
(build_mad)
echo "windows-deps: building SDL_mixer $mixer_version" >&2
(build_mixer)

rm -rf "$work"
touch "$prefix/.complete"
echo "$prefix"
