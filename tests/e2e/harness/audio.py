"""Raw audio as SDL's disk driver writes it (signed 16-bit stereo, 44.1 kHz): its length,
loudness and the moments at which a sound starts from quiet."""
import numpy

SAMPLE_RATE = 44100
BYTES_PER_SECOND = SAMPLE_RATE * 2 * 2
WINDOW = SAMPLE_RATE // 100 * 2   # 10 ms of samples, both channels
QUIET_RMS = 100.0                 # below this a window counts as quiet
LOUD_RMS = 1500.0                 # above this a window counts as a sound
QUIET_BEFORE_ONSET = 5            # 50 ms of quiet separate two sounds


def disk_audio(path):
    """Environment that captures the game's audio into the file at path."""
    return {"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": str(path), "SDL_DISKAUDIODELAY": "93"}


def captured_seconds(path):
    return path.stat().st_size / BYTES_PER_SECOND if path.exists() else 0.0


class Capture:
    def __init__(self, path):
        samples = numpy.fromfile(path, dtype="<i2").astype(numpy.float64)
        self.seconds = len(samples) / 2 / SAMPLE_RATE
        self.peak = int(numpy.abs(samples).max()) if len(samples) else 0
        self.rms = float(numpy.sqrt(numpy.mean(samples ** 2))) if len(samples) else 0.0
        self.onsets = self._onsets(samples)

    @staticmethod
    def _onsets(samples):
        """Armed after enough quiet; stays armed while a sound swells, fires once it is loud."""
        count = len(samples) // WINDOW
        rms = numpy.sqrt(numpy.mean(samples[:count * WINDOW].reshape(count, WINDOW) ** 2, axis=1))
        onsets, quiet_run, armed = [], QUIET_BEFORE_ONSET, True
        for window in range(count):
            quiet_run = quiet_run + 1 if rms[window] < QUIET_RMS else 0
            armed = armed or quiet_run >= QUIET_BEFORE_ONSET
            if rms[window] > LOUD_RMS and armed:
                onsets.append(window / 100)
                armed = False
        return onsets

    def __str__(self):
        return f"{self.seconds:.3f} s, peak {self.peak}, rms {self.rms:.1f}, onsets {self.onsets}"
