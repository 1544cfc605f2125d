"""One run of the real game: started by a launcher in a scratch folder on a private X server,
its standard output and error and, when preloaded, the probe's log of the calls it makes."""
import os
import signal
import subprocess
import time

from harness.city import marker_shown
from harness.pictures import CLOCK_BOX, box, changed_share, text_line_shown
from harness.probe_log import ProbeLog
from harness.process import stop_process

# Without the probe frames are not counted but taken to come at least this often: software GL
# under Wine draws the city over a hundred times a second on this kind of machine.
UNPROBED_FRAME_SECONDS = 0.1


class Game:
    def __init__(self, settings, xvfb, launcher, scratch, logs):
        self.settings = settings
        self.xvfb = xvfb
        self.launcher = launcher
        self.scratch = scratch
        self.stdout_path = logs / "stdout"
        self.stderr_path = logs / "stderr"
        self.probe = ProbeLog(logs / "probe.log")
        self.probed = launcher.probed
        self.process = None
        self.status = None
        self.frames_counted_from = 0.0

    # --- starting and ending -----------------------------------------------------------------

    def environment(self, probe, extra):
        env = dict(os.environ, DISPLAY=self.xvfb.name) if self.xvfb else dict(os.environ)
        if probe:
            env.update(LD_PRELOAD=str(self.settings.probe_library),
                       SKARNHOLT_PROBE_LOG=str(self.probe.path))
        env.update(extra)
        return {name: value for name, value in env.items() if value is not None}

    def spawn(self, probe=True, **extra):
        """Starts the game without waiting for its window; a value of None unsets a variable."""
        argv, launcher_env = self.launcher.command(self.scratch)
        env = self.environment(probe and self.probed, {**launcher_env, **extra})
        with open(self.stdout_path, "wb") as out, open(self.stderr_path, "wb") as err:
            self.process = subprocess.Popen(argv, cwd=self.scratch, env=env, stdout=out,
                                            stderr=err, stdin=subprocess.DEVNULL)
        self.status = None
        self.frames_counted_from = time.monotonic()

    def start(self, probe=True, **extra):
        """Starts the game and waits for its window, moved to the screen's corner. Classic SDL
        sometimes fails to reach a fresh Xvfb; only that failure is retried."""
        for _ in range(5):
            self.spawn(probe, **extra)
            window = self.wait_for_window()
            if window is not None:
                self.xvfb.move_to_corner(window)
                if not self.probed:
                    self.wait_for_first_frame()
                return window
            if "Couldn't open X11 display" not in self.stderr():
                self.fail("the game window did not appear")
            stop_process(self.process)
        self.fail("SDL could not open the X display in five attempts")

    def wait_for_window(self):
        """The game's window once mapped; None when the game died first. A slow machine's game
        may take many seconds to open it; this one's takes well under one."""
        deadline = time.monotonic() + 60 * self.settings.time_scale
        while time.monotonic() < deadline and self.alive():
            window = self.xvfb.find_window()
            if window is not None:
                return window
            time.sleep(0.1)
        return None

    def wait_for_first_frame(self):
        """Without the probe: waits until the window shows the text line, which every frame
        draws, so that the game's frames are counted from its first, as the probe counts them."""
        deadline = time.monotonic() + 60 * self.settings.time_scale
        while not text_line_shown(self.xvfb.screenshot()):
            if not self.alive() or time.monotonic() > deadline:
                self.fail("the game's window never showed its first frame")
            time.sleep(0.05)
        self.frames_counted_from = time.monotonic()

    def alive(self):
        return self.process is not None and self.process.poll() is None

    def presenting_frames(self):
        """The game still presents new frames: the probe counts two more, or, without it, the
        clock of the text line moves within a third of a second (a game that has left its loop
        may take seconds more to end under Wine, its last frame still shown)."""
        if self.probed:
            enough = self.frames() + 2
            self.await_frames(2)
            return self.frames() >= enough
        before = box(self.xvfb.screenshot(), *CLOCK_BOX)
        time.sleep(0.3)
        return self.alive() and changed_share(before, box(self.xvfb.screenshot(), *CLOCK_BOX)) > 0

    def wait_exit(self, seconds):
        """The game's exit status, or None when it still runs after that many seconds."""
        try:
            self.status = self.process.wait(seconds * self.settings.time_scale)
        except subprocess.TimeoutExpired:
            return None
        return self.status

    def stop(self):
        if self.process is not None:
            stop_process(self.process)

    def release_escape(self):
        self.xvfb.key_down("Escape")
        time.sleep(0.3)
        self.xvfb.key_up("Escape")

    def quit_expecting_zero(self, situation=""):
        """The game must still run; Escape released must then end it with status 0."""
        where = f" {situation}" if situation else ""
        assert self.alive(), self.report(f"the game died{where}")
        self.release_escape()
        status = self.wait_exit(30)
        assert status == 0, self.report(f"the game ended with status {status}{where}")

    # --- what it wrote -----------------------------------------------------------------------

    def stdout(self):
        return self.stdout_path.read_text(errors="replace")

    def stderr(self):
        return self.stderr_path.read_text(errors="replace")

    def report(self, message):
        """The message with the tails of the game's output, for a failure."""
        out = "\n".join(self.stdout().splitlines()[-5:])
        err = "\n".join(self.stderr().splitlines()[-15:])
        if self.process is not None and self.process.poll() is not None:
            message += f" (the game ended with status {self.process.returncode})"
        return f"{message}\n--- game stdout (tail) ---\n{out}\n--- game stderr (tail) ---\n{err}"

    def fail(self, message):
        raise AssertionError(self.report(message))

    # --- waiting on frames -------------------------------------------------------------------

    def frames(self):
        """Frames presented so far: counted by the probe, or, without it, as many as the game
        presents since its first at the slowest rate the tests allow it."""
        if self.probed:
            return self.probe.frames()
        return int((time.monotonic() - self.frames_counted_from) / UNPROBED_FRAME_SECONDS)

    def await_frames(self, frames, condition=lambda: False):
        """Waits until condition() holds; False when the game has presented that many more
        frames first, died, or presented none for a minute. The game takes one event a frame,
        so frames, not seconds, say how long input may take to be seen: a wall-clock pause long
        enough for an emulated machine would only slow the tests on a native one."""
        enough = self.frames() + frames
        last, still_since = -1, time.monotonic()
        while not condition():
            now = self.frames()
            if now >= enough or not self.alive():
                return False
            if now != last:
                last, still_since = now, time.monotonic()
            elif time.monotonic() - still_since > 60:
                return False
            time.sleep(0.05)
        return True

    def wait_frames(self, frames):
        """Waits until the game has presented that many more frames, so that input made before
        has been taken and drawn."""
        enough = self.frames() + frames
        self.await_frames(frames)
        assert self.frames() >= enough, self.report(
            f"the game died or stopped presenting frames while {frames} more were awaited")

    def expect_seen(self, counter, before, made, what):
        """Input that leaves a trace in the probe's log must arrive: waits until counter() has
        grown from before by made, for as many frames as that takes and 30 more (a burst of
        input may still be queued); fails when it grows by anything else."""
        self.await_frames(made + 30, lambda: counter() - before >= made)
        seen = counter() - before
        assert seen == made, self.report(f"{what} did not arrive: the probe saw {seen} of the {made} made")

    def pick_passes(self):
        return self.probe.count("select")

    def click_tile_expecting_marker(self, tile, column, row):
        """Clicks a tile of the starting view; the game must run the pick pass and draw the
        marker within the next ten frames. Without the probe the marker must be seen on the
        screen, where nothing may stand in front of it."""
        if not self.probed:
            self.xvfb.click_at(*tile(column, row))
            assert self.await_frames(10, lambda: marker_shown(self.xvfb.screenshot(), tile, column, row)), \
                self.report(f"the click on tile {column},{row} showed no marker within 10 frames")
            return
        passes, markers = self.pick_passes(), self.probe.markers_drawn()
        self.xvfb.click_at(*tile(column, row))
        self.wait_frames(10)
        self.expect_seen(self.pick_passes, passes, 1, f"the click on tile {column},{row}")
        assert self.probe.markers_drawn() > markers, self.report(
            f"the click on tile {column},{row} ran the pick pass but drew no marker")

    # --- memory ------------------------------------------------------------------------------

    def take_reading(self):
        """The memory the game holds, as the probe takes it after the next frame once the
        heap's free pages are handed back: (time in ns, heap bytes in use, resident kB)."""
        assert self.alive(), self.report("memory reading: the game is not running")
        start = len(self.probe.refresh())
        self.process.send_signal(signal.SIGUSR1)
        signalled = time.monotonic()
        deadline = signalled + 30 * self.settings.time_scale
        while time.monotonic() < deadline:
            new = self.probe.refresh()[start:]
            held = next((r for r in new if r.kind == "held"), None)
            if held is not None:
                heap, resident = (int(a) for a in held.args)
                assert heap > 0 and resident > 0, f"memory reading: the probe could not read the game's memory ({held})"
                return held.ns, heap, resident
            # The probe answers after the next frame, once the signal's handler has run (on any
            # of the game's threads, which a busy machine may leave waiting for a while):
            # frames drawn for seconds without an answer mean it will not.
            frames = sum(r.kind == "swap" for r in new)
            assert frames < 5 or time.monotonic() < signalled + 2 * self.settings.time_scale, \
                f"memory reading: the probe did not answer the trim request ({frames} frames drawn since)"
            time.sleep(0.1)
        raise AssertionError(f"memory reading: no frame drawn within {30 * self.settings.time_scale} s of the trim request")
