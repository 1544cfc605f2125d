"""Pointer motion costs no input: after a few hundred moves in a few seconds, a click still shows
its marker within a few frames, an arrow release still stops the camera, and an Escape release
still ends the game with status 0."""
import statistics
import time

import pytest

from harness.city import LASTING_CITY

# Frames the game may take to show the marker after a click: a click is one event, taken by
# the next frame and drawn by it.
MAX_MARKER_FRAMES = 5
# Frames that must show the camera standing after the release: it moves a step a frame.
STILL_FRAMES = 20


def motion_stream(xvfb, moves):
    """Pointer moves over the window, 4 ms apart: a slow mouse, faster than the game's frames."""
    for i in range(1, moves + 1):
        xvfb.move_pointer(500 + (i % 50) * 4, 250 + (i % 37) * 3)
        time.sleep(0.004)


@pytest.fixture
def started(game, xvfb):
    game.start(SDL_AUDIODRIVER="dummy", **LASTING_CITY)
    time.sleep(1)
    # No wall may hide the marker.
    xvfb.key("1")
    return game


def frames_to_marker(game, since):
    """Frames presented after since and before the first marker disk; None without a marker."""
    frames = 0
    for record in game.probe.since(since):
        if record.kind == "disk" and record.args[0] == "0.400":
            return frames, record.ns
        frames += record.kind == "swap"
    return None


def test_click_after_motion(started, xvfb, city):
    moving = time.time_ns()
    motion_stream(xvfb, 500)
    xvfb.move_pointer(*city.tile(9, 14))
    xvfb.click()
    clicked = time.time_ns()
    deadline = time.monotonic() + 3
    while frames_to_marker(started, clicked) is None and time.monotonic() < deadline:
        time.sleep(0.1)
    marker = frames_to_marker(started, clicked)
    assert marker is not None, "no marker within 3 s of a click that followed pointer motion"
    assert marker[0] <= MAX_MARKER_FRAMES, f"the marker came {marker[0]} frames after the click (at most {MAX_MARKER_FRAMES})"
    swaps = [r.ns for r in started.probe.since(moving, "swap") if r.ns < clicked]
    frame_ms = statistics.median(b - a for a, b in zip(swaps, swaps[1:])) / 1e6
    print(f"marker {marker[0]} frames, {(marker[1] - clicked) / 1e6:.0f} ms after the click "
          f"(frame time during the motion {frame_ms:.1f} ms)")


def test_arrow_release_and_escape_after_motion(started, xvfb):
    pressed = time.time_ns()
    xvfb.key_down("Right")
    motion_stream(xvfb, 300)
    xvfb.key_up("Right")
    motion_stream(xvfb, 200)
    time.sleep(0.5)
    released = time.time_ns()
    started.await_frames(STILL_FRAMES, lambda: len(started.probe.since(released, "swap")) >= STILL_FRAMES)
    frames = started.probe.since(released, "swap")
    assert len(frames) >= STILL_FRAMES, (
        f"only {len(frames)} frames were drawn after Right was released (at least {STILL_FRAMES} needed); "
        f"the game is {'running' if started.alive() else 'gone'}")
    assert len({eye[0] for eye in started.probe.eye_positions_since(pressed)}) > 1, "holding Right did not move the camera"
    still = sorted({eye[0] for eye in started.probe.eye_positions_since(released)})
    assert len(still) == 1, f"the camera still moves after Right was released: eye x {still}"

    motion_stream(xvfb, 500)
    xvfb.key("Escape")
    assert started.wait_exit(5) == 0, f"Escape after pointer motion: the game is {started.status} (status 0 expected)"
