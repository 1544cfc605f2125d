"""Checks shared by the tests of the installed game: played through its launcher from an empty
folder, its menu files validated, and what it loaded."""
import subprocess

from harness.game import Game
from harness.launchers import InstalledLauncher


def play_installed(settings, xvfb, prefix, folder, entry, **environment):
    """Starts the installed game from the empty folder, checks that its window's class is the
    desktop entry's StartupWMClass, and quits it with Escape, expecting status 0."""
    folder.mkdir(parents=True, exist_ok=True)
    game = Game(settings, xvfb, InstalledLauncher(settings, prefix, own_data=True), folder, folder.parent)
    try:
        window = game.start(probe=False, SDL_AUDIODRIVER="dummy", **environment)
        window_class = window.get_wm_class()[-1]
        assert f"StartupWMClass={window_class}" in entry.read_text().splitlines(), \
            f"the window's class '{window_class}' is not the StartupWMClass of the desktop entry"
        game.quit_expecting_zero(f"started through {prefix}/games/skarnholt")
    finally:
        game.stop()
    assert not list(folder.iterdir()), "the game wrote into the folder it was started from"
    return game


def expect_assets_loaded(game):
    """The game found every asset of its data folder: the model, the floor and the building's texture."""
    assert "Loading floor.bmp" in game.stdout().splitlines(), "the installed game did not load floor.bmp"
    assert "Problem loading" not in game.stdout(), "the installed game could not load a texture"
    assert "Error reading file" not in game.stderr(), "the installed game could not read its model"


def validate_metainfo(path):
    """AppStream validates strictly. AppStream 0.16 (Debian 12) does not know the developer
    element that 1.0 asks for; that one note, and nothing else, is let through."""
    result = subprocess.run(["appstreamcli", "validate", "--no-net", "--strict", str(path)],
                            capture_output=True, text=True)
    notes = [line for line in (result.stdout + result.stderr).splitlines() if line[:2] in ("I:", "W:", "E:", "P:")]
    assert result.returncode == 0 or (notes and all(n.endswith(": unknown-tag developer") for n in notes)), \
        f"appstreamcli rejects the metainfo: {result.stdout}{result.stderr}"
