#!/usr/bin/env bash
# Makes the Windows downloads in build-windows-pkg/dist/, in one command on Debian:
#   skarnholt-VERSION-windows-x86_64.zip        the game to unpack and run anywhere
#   skarnholt-VERSION-windows-x86_64-setup.exe  the installer (per machine, Program Files)
#   skarnholt-VERSION-windows-sources.zip       Debian's source packages of the DLLs shipped
# The libraries come from scripts/windows-deps.sh. Files are dated SOURCE_DATE_EPOCH (by
# default the last commit's time) and listed in sorted order, so that two runs on the same
# source give the same bytes.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
bash scripts/setup.sh windows

export SOURCE_DATE_EPOCH="${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || date +%s)}"
export TZ=UTC LC_ALL=C

build="$root/build-windows-pkg"
cmake --preset windows-package >/dev/null
cmake --build --preset windows-package -j"${SKARNHOLT_JOBS:-2}"

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
prefix=$(bash scripts/windows-deps.sh)
name="skarnholt-$version-windows"
dist="$build/dist"
stage="$build/stage/Skarnholt"
rm -rf "$dist" "$build/stage"
mkdir -p "$dist" "$stage/licences"

# The program, its DLLs and assets as the build laid them out, the program without symbols.
cp -a "$build/game/." "$stage/"
x86_64-w64-mingw32-strip --strip-all "$stage/skarnholt.exe"
cp LICENSE "$stage/LICENSE.txt"
cp "$prefix"/licences/*.txt "$stage/licences/"
find "$build/stage" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +

# zip stores local times (UTC here), no extra fields (-X), entries in sorted order.
make_zip() {
    local archive=$1 folder=$2 top=$3
    rm -f "$archive"
    (cd "$folder" && find "$top" -print | sort | zip -q -X -@ "$archive")
}
make_zip "$dist/$name-x86_64.zip" "$build/stage" Skarnholt

# The installer's File and Delete lines, one per staged file, folders removed deepest first.
nsis_lists() {
    local files=$1 unfiles=$2 path folder
    : >"$files"
    : >"$unfiles"
    while read -r path; do
        folder=$(dirname "$path")
        [ "$folder" = . ] && folder="" || folder="\\${folder//\//\\}"
        echo "  SetOutPath \"\$INSTDIR$folder\"" >>"$files"
        echo "  File \"$stage/$path\"" >>"$files"
        echo "  Delete \"\$INSTDIR\\${path//\//\\}\"" >>"$unfiles"
    done < <(cd "$stage" && find . -type f -printf '%P\n' | sort)
    while read -r path; do
        echo "  RMDir \"\$INSTDIR\\${path//\//\\}\"" >>"$unfiles"
    done < <(cd "$stage" && find . -mindepth 1 -type d -printf '%P\n' | sort -r)
}
nsis_lists "$build/stage/files.nsh" "$build/stage/unfiles.nsh"
makensis -V2 -NOCD \
    -DVERSION="$version" -DVERSION4="$version.0.0" -DSTAGE="$stage" \
    -DICON="$build/windows/skarnholt.ico" -DOUTFILE="$dist/$name-x86_64-setup.exe" \
    -DFILES="$build/stage/files.nsh" -DUNFILES="$build/stage/unfiles.nsh" \
    packaging/windows/skarnholt.nsi

# The exact sources of the DLLs shipped (SDL and SDL_mixer are LGPL, libmad GPL).
sources="$build/stage-sources/$name-sources"
rm -rf "$build/stage-sources"
mkdir -p "$sources"
cp "$prefix"/sources/* "$sources/"
cat >"$sources/README.txt" <<README
The Debian source packages from which the DLLs of Skarnholt $version for Windows were built
(scripts/windows-deps.sh in the game's sources): unpack each with dpkg-source -x FILE.dsc,
or read its .orig tarball and Debian's patches in the .debian archive.
README
find "$build/stage-sources" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
make_zip "$dist/$name-sources.zip" "$build/stage-sources" "$name-sources"

ls -l "$dist"
