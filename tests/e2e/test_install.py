"""The game installed under a prefix other than /usr: Debian's games layout, a valid menu entry,
metainfo, manual page and icons, and a launcher that starts the game with its assets from any
folder, even after the installed tree has moved, or from the folder SKARNHOLT_DATA names."""
import gzip
import os
import shutil
import subprocess

import pytest
from PIL import Image

from harness.installed import expect_assets_loaded, play_installed, validate_metainfo

APP_ID = "org.skarnholt.skarnholt"
ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)


def mime_type(path):
    return subprocess.run(["file", "-b", "--mime-type", str(path)], capture_output=True, text=True).stdout.strip()


@pytest.fixture(scope="module")
def installed(settings, tmp_path_factory):
    """Installed under one prefix, then moved to another, as a relocated tree would be."""
    place = tmp_path_factory.mktemp("install")
    prefix, moved = place / "prefix", place / "moved-prefix"
    result = subprocess.run(["cmake", "--install", str(settings.build_dir), "--prefix", str(prefix)],
                            capture_output=True, text=True)
    assert result.returncode == 0, f"cmake --install failed: {result.stdout[-300:]}{result.stderr[-300:]}"
    assert prefix.is_dir(), "nothing was installed: the build has no install rules"
    prefix.rename(moved)
    return prefix, moved


def test_layout(installed, settings):
    """Launcher in games/, the game in lib/games/, the assets in share/games/, no program under share/."""
    _, tree = installed
    assert sorted(os.listdir(tree)) == ["games", "lib", "share"], f"the prefix holds {sorted(os.listdir(tree))}"
    assert os.access(tree / "games/skarnholt", os.X_OK), "no executable launcher games/skarnholt"
    assert mime_type(tree / "lib/games/skarnholt/skarnholt") == "application/x-pie-executable", \
        "lib/games/skarnholt/skarnholt is not the game's executable"
    for asset in (settings.source_dir / "assets/game").iterdir():
        installed_asset = tree / "share/games/skarnholt" / asset.name
        assert installed_asset.is_file() and installed_asset.read_bytes() == asset.read_bytes(), \
            f"share/games/skarnholt/{asset.name} is missing or differs from the source"
    programs = [path for path in (tree / "share").rglob("*") if path.is_file() and "executable" in mime_type(path)]
    assert not programs, f"program files lie under share/: {programs}"
    for document in (f"share/metainfo/{APP_ID}.metainfo.xml", "share/man/man6/skarnholt.6.gz",
                     "share/doc/skarnholt/copyright", "share/doc/skarnholt/changelog.gz"):
        assert (tree / document).is_file(), f"no {document}"


def test_icons(installed):
    """Every PNG icon is as large as its folder says, and the scalable one is an SVG that
    renders at 256x256."""
    theme = installed[1] / "share/icons/hicolor"
    svg = theme / "scalable/apps/skarnholt.svg"
    assert mime_type(svg) == "image/svg+xml", "the scalable icon is missing or not an SVG"
    rendered = subprocess.run(["identify", "-format", "%wx%h", str(svg)], capture_output=True, text=True).stdout
    assert rendered == "256x256", f"the scalable icon renders at {rendered}, not 256x256"
    pngs = sorted(theme.glob("*x*/apps/skarnholt.png"))
    for icon in pngs:
        size = icon.parent.parent.name
        with Image.open(icon) as image:
            assert (image.format, f"{image.width}x{image.height}") == ("PNG", size), \
                f"{size}/apps/skarnholt.png is {image.format} {image.width}x{image.height}"
    assert [icon.parent.parent.name for icon in pngs] == sorted(f"{s}x{s}" for s in ICON_SIZES), \
        f"PNG icons installed: {[icon.parent.parent.name for icon in pngs]}"


def test_menu_entry_and_metainfo(installed):
    """The entry names the launcher where it was installed, and the icon the theme holds."""
    prefix, tree = installed
    entry = tree / f"share/applications/{APP_ID}.desktop"
    result = subprocess.run(["desktop-file-validate", str(entry)], capture_output=True, text=True)
    assert result.returncode == 0, f"desktop-file-validate rejects the entry: {result.stdout}"
    lines = entry.read_text().splitlines()
    for line in (f"Exec={prefix}/games/skarnholt", "Icon=skarnholt", "Categories=Game;ArcadeGame;"):
        assert line in lines, f"the desktop entry lacks '{line}'"
    assert any(line.startswith("Keywords=") and len(line) > 9 for line in lines), "the desktop entry has no keywords"
    metainfo = tree / f"share/metainfo/{APP_ID}.metainfo.xml"
    validate_metainfo(metainfo)
    assert f'<launchable type="desktop-id">{entry.name}</launchable>' in metainfo.read_text(), \
        "the metainfo does not launch the installed desktop entry"


def test_manual_page(installed, settings):
    """The page renders with no warning, and names every asset and the environment the game reads."""
    page = installed[1] / "share/man/man6/skarnholt.6.gz"
    env = dict(os.environ, LC_ALL="C.UTF-8", MANROFFSEQ="", MANWIDTH="80")
    rendered = subprocess.run(["man", "--warnings", "-E", "UTF-8", "-l", "-Tutf8", "-Z", str(page)],
                              capture_output=True, text=True, env=env)
    assert rendered.returncode == 0, "man cannot render the manual page"
    assert not rendered.stderr, f"the manual page renders with warnings: {rendered.stderr}"
    text = subprocess.run(["man", "-l", str(page)], capture_output=True, text=True,
                          env=dict(os.environ, MANWIDTH="200")).stdout
    # The explosions are named as a range from 01.
    names = [asset.name for asset in (settings.source_dir / "assets/game").iterdir()
             if asset.name not in ("explosion-02.wav", "explosion-03.wav", "explosion-04.wav")]
    for word in names + ["SKARNHOLT_DATA", "SDL_AUDIODRIVER", "SDL_VIDEODRIVER", "EXIT STATUS"]:
        assert word in text, f"the manual page does not name {word}"


def test_play_installed(installed, settings, xvfb, tmp_path):
    """From any folder the launcher starts the game with its assets; a data folder that
    SKARNHOLT_DATA names is the one the game starts from; a missing one is refused before any
    window opens."""
    prefix, tree = installed
    entry = tree / f"share/applications/{APP_ID}.desktop"
    expect_assets_loaded(play_installed(settings, xvfb, tree, tmp_path / "empty", entry))

    other = tmp_path / "other-data"
    shutil.copytree(tree / "share/games/skarnholt", other)
    (other / "floor.bmp").unlink()
    game = play_installed(settings, xvfb, tree, tmp_path / "empty-2", entry, SKARNHOLT_DATA=str(other))
    assert "Problem loading floor.bmp" in game.stdout().splitlines(), "the game did not start from the folder SKARNHOLT_DATA names"

    refused = subprocess.run([str(tree / "games/skarnholt")], capture_output=True, text=True, timeout=30,
                             env=dict(os.environ, SKARNHOLT_DATA=str(tmp_path / "no-such-folder")))
    assert refused.returncode == 1, f"a missing data folder gave status {refused.returncode}, not 1"
    assert "no-such-folder" in refused.stderr, "the launcher did not name the missing data folder"
