"""Start-up failures end the game within seconds with status 255 and their message on standard
error, on classic SDL 1.2 and on sdl12-compat over SDL 2 alike; SDL 2's windowless drivers run
the game only when SDL_VIDEODRIVER asks for them by name."""
import re
import subprocess
from pathlib import Path

import pytest

from harness.settings import Settings


def sdl_library(program, library_path):
    """The file of the SDL 1.2 library that the game loads with that LD_LIBRARY_PATH."""
    linked = subprocess.run(["ldd", str(program)], env={"LD_LIBRARY_PATH": library_path},
                            capture_output=True, text=True).stdout
    return Path(re.search(r"libSDL-1\.2\.so\S* => (\S+)", linked).group(1)).resolve()


def runs_on_sdl2(program, library_path):
    """sdl12-compat, which runs on SDL 2 or later with its windowless drivers, reads settings
    named SDL12COMPAT_*."""
    return b"SDL12COMPAT_" in sdl_library(program, library_path).read_bytes()


def sdl_libraries(program):
    """Each SDL 1.2 library to start on: the one the game links, and where that is the classic
    library (Debian 12), sdl12-compat installed beside it (the test set-up installs
    libsdl1.2-compat; on Debian 13 it is the library the game links)."""
    if runs_on_sdl2(program, ""):
        return [""]
    compat = str(sdl_library(program, "").parent / "sdl12-compat")
    assert sdl_library(program, compat) != sdl_library(program, "") and runs_on_sdl2(program, compat), (
        f"sdl12-compat is not in {compat} beside the classic SDL 1.2 that the game links, so start-up "
        "on SDL 2 cannot be checked: install libsdl1.2-compat (bash scripts/setup.sh test)")
    return ["", compat]


GAME = Settings.from_environment().game_dir / "skarnholt"
LIBRARIES = sdl_libraries(GAME)
on_each_library = pytest.mark.parametrize("library", LIBRARIES, ids=lambda path: "compat" if path else "linked")
on_sdl2_libraries = pytest.mark.parametrize(
    "library", [path for path in LIBRARIES if runs_on_sdl2(GAME, path)], ids=lambda path: "compat" if path else "linked")


def expect_failure(game, message, **environment):
    """The game must fail to start: status 255, the banner first, and the message on standard error."""
    game.xvfb = None
    game.spawn(probe="SKARNHOLT_PROBE_NO_LISTS" in environment, **{"DISPLAY": None, "SDL_AUDIODRIVER": "dummy", **environment})
    status = game.wait_exit(10)
    assert status is not None, f"the game was still running after 10 s ({environment})"
    assert status == 255, f"status {status}, not 255 ({environment})"
    assert game.stdout().splitlines()[:1] == [" 0.5b"], f"the banner is not the first line ({environment})"
    assert re.search("^" + message, game.stderr(), re.MULTILINE), f"no '{message}' message ({environment}): {game.stderr()}"
    return game.stdout().splitlines()


@on_each_library
def test_failures_without_video(game, library):
    on = {"LD_LIBRARY_PATH": library}
    # The X11 driver without a display: SDL itself cannot start, so no music is loaded.
    lines = expect_failure(game, "Unable to initialize SDL: .", SDL_VIDEODRIVER="x11", **on)
    assert "Loading music" not in lines, f"'Loading music' printed although SDL did not start ({on})"
    # A driver without OpenGL, asked for: SDL starts, the audio is set up, the GL window cannot open.
    lines = expect_failure(game, "Unable to set video mode: .", SDL_VIDEODRIVER="dummy", **on)
    assert "Loading music" in lines, f"'Loading music' missing before the video-mode failure ({on})"
    # No display, or one that cannot be reached: whatever driver SDL falls back to (SDL 2 to
    # its windowless "offscreen"), the game must not run unseen.
    expect_failure(game, "Unable to (initialize SDL|set video mode): .", **on)
    expect_failure(game, "Unable to (initialize SDL|set video mode): .", DISPLAY=":9876", **on)


@on_sdl2_libraries
@pytest.mark.parametrize("asked", ["offscreen", "x11,OffScreen"])
def test_offscreen_runs_when_asked(game, library, asked):
    """Named in any case, among other drivers: SDL matches the list so, and so must the game.
    The game draws unseen, and SIGTERM, which SDL turns into a quit event, ends it with 0."""
    game.xvfb = None
    game.spawn(DISPLAY=None, SDL_VIDEODRIVER=asked, SDL_AUDIODRIVER="dummy", LD_LIBRARY_PATH=library)
    game.await_frames(10, lambda: game.probe.frames() >= 10)
    assert game.probe.frames() >= 10, f"with SDL_VIDEODRIVER={asked} the game drew no frames: {game.stderr()[-300:]}"
    game.process.terminate()
    assert game.wait_exit(10) == 0, f"SIGTERM ended the offscreen game with status {game.status}"


def test_no_display_lists(game, xvfb):
    """Without a display list for the floor no click could ever hit: start-up fails."""
    expect_failure(game, "Unable to compile the city floor: .", DISPLAY=xvfb.name, SKARNHOLT_PROBE_NO_LISTS="1")
