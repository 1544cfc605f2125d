"""Failure drills: with every asset missing, with damaged assets, without an audio device and in
a folder that cannot be written to, the game starts, takes a click, runs on and quits with 0."""
import os
import subprocess
import time

import pytest

from harness.audio import Capture, disk_audio
from harness.city import LASTING_CITY
from harness.launchers import ReadOnlyMountLauncher
from harness.machine import skip_test
from harness.pictures import box, colours_in


def blast_and_quit(game, city, situation):
    """Clicks the middle of the city in the running game, waits out the blast and quits."""
    game.wait_frames(3)
    game.click_tile_expecting_marker(city.tile, 12, 12)
    time.sleep(2.5)
    game.wait_frames(2)
    game.quit_expecting_zero(situation)


def test_drill_missing_assets(game, xvfb, city, scratch, tmp_path):
    for asset in scratch.iterdir():
        asset.unlink()
    audio = tmp_path / "audio.raw"
    game.start(**LASTING_CITY, **disk_audio(audio))
    game.wait_frames(3)
    # Buildings hidden, in case a model shows up from somewhere, so the floor fills the middle.
    xvfb.key("1")
    game.wait_frames(3)
    floor = xvfb.screenshot()
    game.click_tile_expecting_marker(city.tile, 12, 12)
    time.sleep(3)
    game.wait_frames(2)
    game.quit_expecting_zero("without its assets")

    assert "Loading talo.obj" in game.stdout().splitlines(), "no 'Loading talo.obj' line on standard output"
    assert "Error reading file: talo.obj" in game.stderr().splitlines(), "no 'Error reading file: talo.obj' on standard error"
    assert "Problem loading floor.bmp" in game.stdout().splitlines(), "no 'Problem loading floor.bmp' on standard output"
    # The audio device was open the whole time (the capture grew) and heard nothing.
    capture = Capture(audio)
    assert capture.seconds >= 3, f"only {capture.seconds:.1f} s of audio were captured"
    assert capture.peak == 0, f"something played without any sound file (peak {capture.peak})"
    # A textured floor shows well over a hundred shades in the middle of the window; a plain one
    # shows its one lit grey and the few of the zombies standing on it.
    shades = colours_in(box(floor, 362, 284, 300, 200))
    assert shades <= 30, f"the floor shows {shades} shades: textured without floor.bmp?"


def random_text(size):
    """Random bytes but line breaks and NULs, which would change the line numbering."""
    return bytes(b for b in os.urandom(size) if b not in b"\n\r\0")


def test_drill_corrupt_bmps(game, city, scratch, launcher):
    (scratch / "floor.bmp").write_bytes((launcher.assets / "floor.bmp").read_bytes()[:30])
    (scratch / "talo.bmp").write_bytes(os.urandom(4096))
    game.start(SDL_AUDIODRIVER="dummy", **LASTING_CITY)
    blast_and_quit(game, city, "with a cut BMP header and a garbage BMP")
    lines = game.stdout().splitlines()
    assert "Problem loading floor.bmp" in lines, "no 'Problem loading floor.bmp' (floor.bmp cut inside its header)"
    assert "Problem loading talo.bmp" in lines, "no 'Problem loading talo.bmp' (talo.bmp of random bytes)"


def test_drill_corrupt_cut_short(game, city, scratch, launcher):
    """The model ends halfway through a face line, with no line break; the picture ends halfway
    through its pixels."""
    lines = (launcher.assets / "talo.obj").read_bytes().splitlines(keepends=True)
    first_face = next(number for number, line in enumerate(lines) if line.startswith(b"f "))
    middle = (first_face + len(lines)) // 2
    cut = b"".join(lines[:middle]) + lines[middle][:len(lines[middle]) // 2]
    (scratch / "talo.obj").write_bytes(cut)
    floor = (launcher.assets / "floor.bmp").read_bytes()
    (scratch / "floor.bmp").write_bytes(floor[:len(floor) // 2])
    faces = sum(line.startswith(b"f") for line in cut.splitlines())
    game.start(SDL_AUDIODRIVER="dummy", **LASTING_CITY)
    blast_and_quit(game, city, "with talo.obj cut in a face line and floor.bmp cut in its pixels")
    # The cut line is still read: it is the last line traced, and it counts as a face.
    output = game.stdout().splitlines()
    assert f"'f' in scene code at line {middle + 1}: \"f\"." in output, "no trace of the cut line"
    assert f"Number of faces: {faces}" in output, f"no 'Number of faces: {faces}' for the cut model"


def test_drill_corrupt_material(game, city, scratch):
    (scratch / "talo.mtl").write_bytes(
        b"frobnicate 1 2 3\nKd 0.5 0.5 0.5\n" + random_text(200) + b"\nnewmtl garbage\nKa one two three\n"
        b"illum 99999999999999999999999\nqux\n" + random_text(400) + b"\n")
    game.start(SDL_AUDIODRIVER="dummy", **LASTING_CITY)
    blast_and_quit(game, city, "with talo.mtl full of garbage")
    errors = game.stderr().splitlines()
    for keyword, line, what in (("frobnicate", 1, "unknown keyword"), ("Kd", 2, "property before newmtl"),
                                ("qux", 7, "unknown keyword after newmtl")):
        expected = f"Unknown command '{keyword}' in material file talo.mtl at line {line}:"
        assert expected in errors, f"no line '{expected}' ({what})"


def disks_between(game, since, until, marker):
    """Disks drawn in that time: the pick marker's (radii 0.4 and 0.8) or the blast ring's."""
    return sum((r.args == ["0.400", "0.800"]) == marker for r in game.probe.since(since, "disk") if r.ns < until)


def test_drill_no_audio(game, city):
    """The blast ring is a disk whose radii grow: drawn between the click and 4 s after it, and
    neither it nor the marker after that."""
    game.start(SDL_AUDIODRIVER="nosuchdriver", **LASTING_CITY)
    game.wait_frames(3)
    clicked = time.time_ns()
    game.click_tile_expecting_marker(city.tile, 9, 14)
    # Past the moment the explosion sound would play, and past the end of the blast.
    time.sleep(4.2)
    game.wait_frames(2)
    assert game.alive(), "the game died when the blast went off without audio"
    ended = time.time_ns()
    game.wait_frames(3)
    game.quit_expecting_zero("without audio")
    assert disks_between(game, clicked, ended, marker=False) > 0, "no blast ring was drawn after the click"
    assert disks_between(game, ended, float("inf"), marker=True) == 0, "the blast never ended: the marker is still drawn"
    assert disks_between(game, ended, float("inf"), marker=False) == 0, "the blast never ended: its ring is still drawn"


def listing(folder):
    """Names, sizes and modification times of everything in the folder."""
    return sorted((str(path.relative_to(folder)), path.stat().st_size, path.stat().st_mtime_ns)
                  for path in folder.rglob("*"))


def can_mount_read_only(folder):
    """True when a mount namespace of its own can show the folder read-only."""
    argv = ["unshare", "-m", "sh", "-c", ReadOnlyMountLauncher.SCRIPT, "_", str(folder), "sh", "-c", "! touch .probe"]
    return subprocess.run(argv, capture_output=True).returncode == 0


def mounted_read_only(pid, folder):
    """Field 5 of a mountinfo line is the mount point, field 6 its options."""
    with open(f"/proc/{pid}/mountinfo") as mounts:
        return any(f[4] == str(folder) and f[5].split(",")[0] == "ro" for f in map(str.split, mounts))


@pytest.fixture
def read_only_scratch(scratch):
    scratch.chmod(0o555)
    yield scratch
    scratch.chmod(0o755)


def test_drill_readonly_dir(game, city, read_only_scratch):
    before = listing(read_only_scratch)
    # Root may write through missing write bits.
    by_mount = os.access(read_only_scratch, os.W_OK)
    if by_mount:
        if not can_mount_read_only(read_only_scratch):
            skip_test("running as root without mount namespaces, the folder cannot be made read-only")
        game.launcher = ReadOnlyMountLauncher(game.launcher)
    game.start(SDL_AUDIODRIVER="dummy", **LASTING_CITY)
    assert not by_mount or mounted_read_only(game.process.pid, read_only_scratch), \
        "the game does not see its folder mounted read-only"
    blast_and_quit(game, city, "in a read-only folder")
    assert "Problem loading" not in game.stdout(), "a texture could not be read from the read-only folder"
    assert "Error reading file" not in game.stderr(), "the model could not be read from the read-only folder"
    assert listing(read_only_scratch) == before, "the game changed its working folder"
