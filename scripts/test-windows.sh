#!/usr/bin/env bash
# The Windows build's tests under Wine, on a private Xvfb with a Wine prefix of the build's own:
#   1. the unit and GL tests of the "windows" preset through CTest, Wine as the emulator;
#   2. the end-to-end tests that judge the game by its window, sound and output alone, with the
#      Windows program as the game (their "windows" launcher; the Linux build's tile_pixel
#      tells them where the city's tiles appear);
#   3. the downloads (scripts/package-windows.sh): the program and its DLLs import only
#      Windows' own DLLs and those in the zip; the installer installs silently, the game
#      started as its shortcut starts it quits with status 0 on Escape's release, and the
#      uninstaller removes everything it made.
# Prints one line per check; exits non-zero on the first failure.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
bash scripts/setup.sh windows

# Wine's messages off, and no .NET or HTML engine installer asked for in a fresh prefix.
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
build="$root/build-windows"
scratch=$(mktemp -d)
xvfb_pid=""

stop_all() {
    [ -n "${WINEPREFIX:-}" ] && wineserver -k >/dev/null 2>&1 || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$scratch"
}
trap stop_all EXIT

fail() {
    echo "FAILED: $*" >&2
    exit 1
}

start_xvfb() {
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$scratch/display" 2>/dev/null &
    xvfb_pid=$!
    for _ in $(seq 100); do
        [ -s "$scratch/display" ] && break
        sleep 0.1
    done
    [ -s "$scratch/display" ] || fail "Xvfb did not start"
    export DISPLAY=":$(head -n 1 "$scratch/display")"
}

# Wine's server and first program start before anything reads Wine's output: its helper
# processes inherit the first program's standard output and would hold a reader's pipe open.
start_wine() {
    export WINEPREFIX=$1
    mkdir -p "$WINEPREFIX"
    wineserver -p >/dev/null 2>&1 || true   # one may be running for this prefix already
    wine wineboot --init >/dev/null 2>&1
}

# ---- 1. unit and GL tests
start_xvfb
cmake --preset windows >/dev/null
cmake --build --preset windows -j"${SKARNHOLT_JOBS:-2}" >"$scratch/build.log" 2>&1 \
    || { tail -n 40 "$scratch/build.log"; fail "the Windows build"; }
start_wine "$build/wine"
ctest --preset windows
wineserver -k >/dev/null 2>&1 || true

# ---- 2. end-to-end tests under Wine, each on an X server of its own
cmake --preset ci >/dev/null
cmake --build --preset ci --target tile_pixel >/dev/null
SKARNHOLT_LAUNCHERS=windows SKARNHOLT_WINDOWS_BUILD_DIR="$build" SKARNHOLT_TOOLS_DIR="$root/build/test-tools" \
    /usr/bin/python3 -m pytest -q -rs -p no:cacheprovider tests/e2e/test_start_and_quit.py \
    tests/e2e/test_picture.py tests/e2e/test_pick.py::test_blast_on_a_zombie \
    tests/e2e/test_sound.py::test_music tests/e2e/test_drills.py::test_drill_missing_assets \
    || fail "the end-to-end tests under Wine"

# ---- 3. the downloads
bash scripts/package-windows.sh >/dev/null
dist="$root/build-windows-pkg/dist"
zip_file=$(ls "$dist"/skarnholt-*-windows-x86_64.zip)
installer=$(ls "$dist"/skarnholt-*-windows-x86_64-setup.exe)

# Each program and DLL of the zip may import only DLLs of Windows itself and of the zip.
windows_dlls="advapi32.dll gdi32.dll glu32.dll kernel32.dll msvcrt.dll opengl32.dll shell32.dll user32.dll winmm.dll dxguid.dll ole32.dll"
unzip -q "$zip_file" -d "$scratch/zip"
shipped=$(cd "$scratch/zip/Skarnholt" && ls -- *.dll | tr '[:upper:]' '[:lower:]')
for module in "$scratch"/zip/Skarnholt/*.exe "$scratch"/zip/Skarnholt/*.dll; do
    for import in $(x86_64-w64-mingw32-objdump -p "$module" | sed -n 's/^\tDLL Name: //p' | tr '[:upper:]' '[:lower:]'); do
        grep -qxF "$import" <(tr ' ' '\n' <<<"$windows_dlls"; echo "$shipped") \
            || fail "$(basename "$module") imports $import, which neither Windows nor the zip has"
    done
done
echo "ok: the program and its DLLs import only Windows' DLLs and the zip's"

start_wine "$scratch/wine-install"
program_files="$WINEPREFIX/drive_c/Program Files/Skarnholt"
shortcut="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Skarnholt.lnk"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Skarnholt'
wine "$installer" /S >/dev/null 2>&1 || fail "the installer ended with status $?"
diff <(cd "$scratch/zip/Skarnholt" && find . -type f | sort) \
     <(cd "$program_files" && find . -type f ! -name uninstall.exe | sort) \
    || fail "the installed files differ from the zip's"
[ -f "$program_files/uninstall.exe" ] || fail "no uninstaller installed"
[ -f "$shortcut" ] || fail "no Start-menu shortcut"
wine reg query "$uninstall_key" /v DisplayName >/dev/null 2>&1 || fail "no Apps & features entry"
echo "ok: the installer installs silently: the zip's files, the shortcut, the uninstaller, the entry"

# The shortcut's program and working folder, as Windows starts them.
{ read -r target; read -r folder; } < <(/usr/bin/python3 "$root/scripts/windows-shortcut.py" "$shortcut")
[ "$folder" = 'C:\Program Files\Skarnholt' ] \
    || fail "the shortcut starts the game in '$folder', not in its install folder"
[ "$target" = 'C:\Program Files\Skarnholt\skarnholt.exe' ] || fail "the shortcut starts '$target'"

# Started as Explorer starts a shortcut: no console, so the game's output goes to the player's
# application data, and nothing is written in the install folder.
# Asked again if Wine answers nothing: a CI run once got an empty answer, never seen by hand.
local_app_data() {
    local windows_path
    windows_path=$(wine cmd /c echo %LOCALAPPDATA% 2>>"$scratch/wine-errors" | tr -d '\r')
    [ -n "$windows_path" ] && winepath -u "$windows_path" 2>>"$scratch/wine-errors"
}
for _ in 1 2 3 4 5; do
    app_data=$(local_app_data) && [ -n "$app_data" ] && break
    sleep 1
done
[ -n "$app_data" ] || fail "Wine did not give the player's application data folder: $(tail -n 5 "$scratch/wine-errors")"
app_data="$app_data/Skarnholt"
start_game() {
    wine start /wait /d "$folder" "$target" >/dev/null 2>&1 &
    game=$!
}
wait_for_window() {
    window=""
    for _ in $(seq 150); do
        window=$(xdotool search --name '^Skarnholt$' 2>/dev/null | head -n 1) && [ -n "$window" ] && return 0
        kill -0 "$game" 2>/dev/null || return 1
        sleep 0.2
    done
    return 1
}
game_status() {
    timeout 30 tail --pid="$game" -f /dev/null || fail "$1"
    status=0
    wait "$game" || status=$?
}
start_game
wait_for_window || fail "the installed game opened no window"
for _ in $(seq 50); do
    grep -q "Loading font" "$app_data/output.txt" 2>/dev/null && break
    sleep 0.2
done
xdotool keydown Escape
sleep 0.3
xdotool keyup Escape
game_status "the installed game did not quit on Escape"
[ "$status" -eq 0 ] || fail "the installed game quit with status $status: $(tail -n 3 "$app_data/errors.txt")"
grep -q "Loading font" "$app_data/output.txt" || fail "no start-up lines in $app_data/output.txt"
diff <(cd "$scratch/zip/Skarnholt" && find . -type f | sort) \
     <(cd "$program_files" && find . -type f ! -name uninstall.exe | sort) \
    || fail "the game wrote into its install folder"
echo "ok: the game started from the shortcut's folder quits with status 0, its output in the player's app data"

# A start-up failure with no console: a message box (the window is not the game's
# 1024 x 768) that gives the failure line, then the game ends with a failure status.
SDL_VIDEODRIVER=no-such-driver start_game
wait_for_window || fail "a game that cannot start showed no message"
eval "$(xdotool getwindowgeometry --shell "$window")"
[ "$WIDTH" -lt 1024 ] || fail "the failing game showed a ${WIDTH}x$HEIGHT window, not a message box"
grep -q "Unable to initialize SDL" "$app_data/errors.txt" || fail "no failure line in errors.txt"
# The box's only button, OK, sits in the middle of its bottom row.
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT - 24)) click 1
game_status "the message box did not close on OK"
[ "$status" -ne 0 ] || fail "the failing game ended with status 0"
echo "ok: a game that cannot start says why in a message box and ends with status $status"

wine "C:\\Program Files\\Skarnholt\\uninstall.exe" /S >/dev/null 2>&1
# The uninstaller runs a copy of itself from the temporary folder and returns at once.
for _ in $(seq 150); do
    [ -e "$program_files" ] || break
    sleep 0.2
done
[ ! -e "$program_files" ] || fail "the uninstaller left $(cd "$program_files" && find . | tr '\n' ' ')"
[ ! -e "$shortcut" ] || fail "the uninstaller left the shortcut"
! wine reg query "$uninstall_key" >/dev/null 2>&1 || fail "the uninstaller left the Apps & features entry"
[ ! -e "$app_data" ] || fail "the uninstaller left the game's messages in $app_data"
echo "ok: the uninstaller removes the files, the shortcut, the entry and the game's messages"
