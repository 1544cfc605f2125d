"""A click on a tile: the green marker on that tile at once, gone by 4 s, and exactly one
explosion sound, started 1.9 s after the game took the click. Times are read from the game's
own frames in the probe's log, so that the checks hold however fast it draws; a click on a
zombie is judged as a player would judge it, so that it holds for a game the probe cannot
enter (the Windows build under Wine)."""
import os
import signal
import time

import numpy
import pytest

from harness.audio import Capture, captured_seconds, disk_audio
from harness.city import LASTING_CITY, RING_POINTS, green_pixels, is_green, marker_shown
from harness.pictures import box, zombie_pixels, zombies_left

TILE = (9, 14)


def wait_after(game, since_ns, ms):
    """Sleeps until ms have passed since the moment since_ns, then waits for two frames."""
    time.sleep(max(0, since_ns / 1e9 + ms / 1000 - time.time()))
    game.wait_frames(2)


def test_pick(game, xvfb, city, scratch, tmp_path):
    if not game.probed:
        pytest.skip("the pick's frames are told apart by the probe, which this game cannot take")
    # Without music the captured audio holds nothing but the explosions.
    (scratch / "Buzz-0001.mp3").unlink(missing_ok=True)
    audio = tmp_path / "audio.raw"
    game.start(**LASTING_CITY, **disk_audio(audio))
    game.wait_frames(3)
    # Hide the buildings so that no wall stands between the camera and the marker.
    xvfb.key("1")
    game.wait_frames(3)
    clicks_taken = lambda: game.probe.count("clicktime")

    # The first pick is left to run at its own pace, for the explosion's moment.
    first_heard_after, taken = captured_seconds(audio), clicks_taken()
    xvfb.click_at(*city.tile(*TILE))
    game.expect_seen(clicks_taken, taken, 1, "the first click")
    first = game.probe.last("clicktime").ns
    wait_after(game, first, 4300)
    after = xvfb.screenshot()

    # The second is held still for the screenshot once the game has presented a frame with the
    # marker, so that a slow machine, or a slow screenshot, cannot miss the marker's 1.9 s.
    second_heard_after = captured_seconds(audio)
    xvfb.click_at(*city.tile(*TILE))
    assert game.await_frames(10, game.probe.marker_on_screen), "the second click drew no marker within 10 frames"
    os.kill(game.process.pid, signal.SIGSTOP)
    try:
        assert game.probe.marker_on_screen(), "the marker was gone before the game could be held still"
        marker = xvfb.screenshot()
    finally:
        os.kill(game.process.pid, signal.SIGCONT)
    second = game.probe.last("clicktime").ns
    assert second != first, "the second click ran no pick pass"
    # Its explosion sound lasts up to 2.5 s.
    wait_after(game, second, 4500)
    game.quit_expecting_zero()

    assert marker_shown(marker, city.tile, *TILE), "no green marker around tile 9,14"
    for dx, dz in RING_POINTS:
        assert not is_green(after, city.tile(TILE[0] + dx, TILE[1] + dz, 0.5)), "the marker is still there after 4 s"
    assert not is_green(marker, city.tile(9, 14, 0.5)), "the marker's hole is filled"
    assert not is_green(marker, city.tile(11, 14, 0.5)), "the marker spills onto tile 11,14"

    # One sound started for each pick; the first 1.9 s after it: no sooner, and no later than
    # the frame after the first one presented once the game's clock, counted in whole
    # milliseconds, had passed 1.9 s.
    plays = [r.ns for r in game.probe.since(first, "play")]
    played = [ns for ns in plays if ns < second]
    assert len(played) == 1, f"the first pick started {len(played)} sounds, not one"
    assert len(plays) - len(played) == 1, "the second pick did not start one sound"
    delay = (played[0] - first) / 1e9
    assert delay >= 1.899, f"the explosion started {delay:.3f} s after the pick, before 1.9 s"
    frames_past_mark = [r.ns for r in game.probe.since(first + 1.902e9, "swap")]
    assert len(frames_past_mark) >= 2 and played[0] <= frames_past_mark[1], \
        f"the explosion started {delay:.3f} s after the pick: two frames after the 1.9 s mark had gone by"

    # And each was heard, once, after its click.
    capture = Capture(audio)
    assert len(capture.onsets) == 2, f"expected two explosions, heard: {capture}"
    assert first_heard_after < capture.onsets[0] < second_heard_after < capture.onsets[1], \
        f"explosions heard at {capture.onsets} s of the capture; clicks at {first_heard_after:.3f} and {second_heard_after:.3f} s"
    print(f"explosion started {delay:.3f} s after the pick; each of two heard once")


def test_blast_on_a_zombie(game, xvfb, scratch, tmp_path):
    """The zombie nearest the middle of the window is clicked: the marker shows around it, the
    explosion is heard 1.9 s later, and by 4.5 s the zombie is gone and the count is lower."""
    (scratch / "Buzz-0001.mp3").unlink(missing_ok=True)
    audio = tmp_path / "audio.raw"
    game.start(**disk_audio(audio))
    game.wait_frames(3)
    xvfb.key("1")
    game.wait_frames(5)
    before = xvfb.screenshot()
    zombies = zombie_pixels(before)
    assert len(zombies), "no zombie stands on the floor"
    x, y = (int(v) for v in zombies[numpy.abs(zombies - (512, 420)).sum(axis=1).argmin()])

    xvfb.move_pointer(x, y)
    time.sleep(0.1)
    clicked_at = captured_seconds(audio)
    clicked = time.monotonic()
    xvfb.click()
    # The marker stands at the centre of the tile under the click, within a cell of the zombie.
    near = lambda picture: box(picture, x - 60, y - 60, 120, 120)
    assert game.await_frames(10, lambda: green_pixels(near(xvfb.screenshot())) > 100), \
        game.report(f"the click on the zombie at {x},{y} showed no marker within 10 frames")
    time.sleep(max(0, clicked + 4.5 - time.monotonic()))
    game.await_frames(2)
    if game.alive():
        after = xvfb.screenshot()
        game.quit_expecting_zero()
        left = numpy.abs(zombie_pixels(after) - (x, y)).max(axis=1)
        assert left.min(initial=99) > 6, f"the zombie at {x},{y} still stands 4.5 s after the click"
        count = zombies_left(after)
        assert count is not None and count < 50, f"the text line counts {count} zombies left after the blast"
    else:
        # Every zombie stood within the blast, and the game rightly ended by itself.
        assert game.wait_exit(0) == 0, game.report("the game died after the blast")

    capture = Capture(audio)
    assert len(capture.onsets) == 1, f"expected one explosion, heard: {capture}"
    delay = capture.onsets[0] - clicked_at
    print(f"explosion heard {delay:.3f} s after the click")
    assert 1.75 <= delay <= 2.2, f"the explosion was heard {delay:.3f} s after the click, not 1.9 s"
