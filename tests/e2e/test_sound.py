"""The music is heard once start-up ends; without any sound file the game runs silently, with
its audio device open the whole time."""
import time

import pytest

from harness.audio import Capture, captured_seconds, disk_audio
from harness.city import LASTING_CITY


def test_music(game, scratch, tmp_path):
    if not (scratch / "Buzz-0001.mp3").exists():
        pytest.skip("no music file in the game folder")
    audio = tmp_path / "music.raw"
    game.start(probe=False, **disk_audio(audio))
    time.sleep(4)
    game.quit_expecting_zero()
    capture = Capture(audio)
    assert capture.rms > 300, f"the captured music is silent ({capture})"


def test_silence_without_sound_files(game, scratch, city, tmp_path):
    for sound in [*scratch.glob("*.wav"), *scratch.glob("*.mp3")]:
        sound.unlink()
    audio = tmp_path / "silence.raw"
    launched = time.time_ns()
    game.start(**LASTING_CITY, **disk_audio(audio))
    time.sleep(1)
    game.click_tile_expecting_marker(city.tile, 12, 12)
    # Silence means something only when the audio device was open the whole time: the capture,
    # which began after the launch, must reach half a second past the blast, 2 s after the pick.
    until = game.probe.last("select").ns + 2.5e9
    covered_until = lambda: launched + captured_seconds(audio) * 1e9
    size, stalled = -1, 0
    while covered_until() < until:
        # The disk driver writes a buffer every 93 ms: two seconds without one mean it stopped.
        stalled, size = (stalled + 1 if audio.stat().st_size == size else 0), audio.stat().st_size
        assert stalled < 20, (f"the audio capture stopped at {captured_seconds(audio):.3f} s, "
                              f"{(until - covered_until()) / 1e6:.0f} ms short of half a second past the blast")
        time.sleep(0.1)
    game.quit_expecting_zero("without its sound files")
    capture = Capture(audio)
    assert capture.peak == 0, f"something played without sound files ({capture})"
