"""The soak: the real game played with random input for a while, then judged by what its memory
does. Memory is the heap's bytes in use, which the probe reads exactly after a frame. With the
camera off the city, each action is repeated on its own with nothing else changing, before the
random play and again after it: clicks that miss, toggles of the buildings, wheel notches in and
out, arrow holds left and right. A series fails when an action keeps more than 1 kB for good or
does not arrive whole, and after the play when it costs more than 256 B an action more than
before it. Last, the game idles without input; it fails when the heap trends up by more than
25 kB a minute. Run longer with --soak-minutes; SKARNHOLT_SOAK_SEED replays an earlier run."""
import os
import random
import time

from harness.memory import MemorySeries, median_step_slope

MAX_BYTES_PER_ACTION = 1024
# The random play is judged by what it leaves behind: each series after it may cost at most this
# much more an action than before it, so that a leak the play's combinations set going shows.
MAX_EXTRA_BYTES_AFTER_PLAY = 256
SERIES_SETTLE = 5   # repeats first, so that what an action allocates once does not count
QUIET_SECONDS = 30
MAX_QUIET_KB_PER_MINUTE = 25
# The game zooms in 0.7 steps between eye heights 50, where it starts, and about 21.
WHEEL_NOTCHES = 42
# The city leaves the view from the farthest zoom once the eye is this far up; it starts at z 10.
AWAY_EYE_Z, START_EYE_Z = -40, 10
# Frames for the camera to get there, half a unit a frame, behind the wheel's queued clicks.
MAX_HOLD_FRAMES = 600
ARROWS = {"x": ("Left", "Right"), "z": ("Up", "Down")}


class SoakPlayer:
    def __init__(self, game, xvfb, seed):
        self.game, self.xvfb, self.probe = game, xvfb, game.probe
        self.random = random.Random(seed)
        self.net = {"x": 0, "z": 0}   # milliseconds held right minus left, down minus up
        self.zoomed_in = 0            # wheel notches in from the farthest view
        self.buildings_shown = True
        self.done = {"clicks": 0, "arrow holds": 0, "wheel notches": 0, "building toggles": 0}

    def check_alive(self):
        if not self.game.alive():
            status = self.game.wait_exit(0)
            ended = "by itself (every zombie dead?)" if status == 0 else f"with status {status}"
            self.game.fail(f"the game ended {ended} during the soak")

    def hold(self, key, seconds):
        self.xvfb.key_down(key)
        time.sleep(seconds)
        self.xvfb.key_up(key)

    def hold_arrow(self):
        """Holds are short, since the camera moves half a unit a frame, and go against the larger
        balance of held time, so that the camera wanders about the city without leaving it."""
        ms, axis = 30 + self.random.randrange(120), self.random.choice("xz")
        back, forth = ARROWS[axis]
        key, step = (back, -ms) if self.net[axis] > 0 else (forth, ms)
        self.net[axis] += step
        self.hold(key, ms / 1000)
        self.done["arrow holds"] += 1

    def turn_wheel(self):
        """Button 4 zooms in, button 5 out; the notches wander between the two limits."""
        zoom_in = self.zoomed_in == 0 or (self.zoomed_in < WHEEL_NOTCHES and self.random.randrange(2))
        self.xvfb.click(4 if zoom_in else 5)
        self.zoomed_in += 1 if zoom_in else -1
        self.done["wheel notches"] += 1

    def click_somewhere(self):
        self.xvfb.click_at(self.random.randrange(1024), self.random.randrange(768))
        self.done["clicks"] += 1

    def toggle_buildings(self):
        self.xvfb.key("1")
        self.buildings_shown = not self.buildings_shown
        self.done["building toggles"] += 1

    def turn_wheel_all_the_way(self, button):
        for _ in range(WHEEL_NOTCHES):
            self.xvfb.click(button)
            time.sleep(0.05)

    def sweep_camera(self):
        for key in ("Left", "Right", "Right", "Left", "Up", "Down", "Down", "Up"):
            self.hold(key, 0.3)
            time.sleep(0.15)

    def warm_up(self):
        """Visits every view and action once (a whole pick, hidden buildings, both zoom limits,
        the camera pushed each way at both), so that even a short run has drawn each."""
        self.xvfb.click_at(512, 384)   # the city floor in the starting view
        self.done["clicks"] += 1
        time.sleep(4.5)
        self.toggle_buildings()
        time.sleep(0.5)
        self.toggle_buildings()
        for button in (4, 5):
            self.sweep_camera()
            self.turn_wheel_all_the_way(button)

    def eye_z(self):
        eye = self.probe.last("eye")
        return float(eye.args[2]) if eye else None

    def hold_until(self, key, reached, target):
        """Holds the key until the eye's z has reached the target. The camera moves a step a
        frame once the press is taken, which may wait behind a queue of wheel clicks taken one
        a frame: the bound is in frames, not seconds."""
        self.xvfb.key_down(key)
        self.game.await_frames(MAX_HOLD_FRAMES, lambda: reached(self.eye_z(), target))
        self.xvfb.key_up(key)
        assert reached(self.eye_z(), target), \
            f"holding {key} for {MAX_HOLD_FRAMES} frames did not take the camera to z {target} (eye z {self.eye_z()})"

    def leave_the_city(self):
        """Buildings shown, zoomed all the way out and moved up until no part of the city is in
        view, so that the series start from the same view before and after the play."""
        if not self.buildings_shown:
            self.toggle_buildings()
        self.turn_wheel_all_the_way(5)
        self.zoomed_in = 0
        self.hold_until("Up", lambda z, target: z is not None and z <= target, AWAY_EYE_Z)

    def return_to_the_city(self):
        self.hold_until("Down", lambda z, target: z is not None and z >= target, START_EYE_Z)
        self.net = {"x": 0, "z": 0}

    def play(self, minutes):
        """Random input at most one a frame's worth (a full SDL queue drops events, key releases
        among them), resident memory sampled every 2 s, and a click every 20 to 40 s: a blast
        kills about a tenth of the zombies left, so the horde outlives a ten-minute run."""
        start = time.monotonic()
        elapsed = lambda: time.monotonic() - start
        samples, next_sample, next_click = [], 0, 5 + self.random.randrange(10)
        actions = [self.hold_arrow] * 5 + [self.turn_wheel] * 3 + [self.toggle_buildings, lambda: time.sleep(0.2)]
        while elapsed() < minutes * 60:
            if elapsed() >= next_sample:
                samples.append((round(elapsed()), self.resident_kb()))
                next_sample += 2
            if elapsed() >= next_click:
                self.click_somewhere()
                next_click = elapsed() + 20 + self.random.randrange(21)
            self.random.choice(actions)()
            self.check_alive()
            time.sleep(0.15)
        return samples

    def resident_kb(self):
        self.check_alive()
        with open(f"/proc/{self.game.process.pid}/status") as status:
            return next(int(line.split()[1]) for line in status if line.startswith("VmRSS:"))


# What each action of a series leaves in the probe's log, to tell that all of it arrived.
def height_changes(probe):
    heights = [r.args[1] for r in probe.refresh() if r.kind == "eye"]
    return sum(a != b for a, b in zip(heights, heights[1:]))


def sideways_moves(probe):
    """Runs of frames in which the eye moves across."""
    xs = [r.args[0] for r in probe.refresh() if r.kind == "eye"]
    moving = [a != b for a, b in zip(xs, xs[1:])]
    return sum(now and not before for before, now in zip([False] + moving, moving))


class ActionSeries:
    """One action to judge on its own: a repeat of it, which leaves the view as it found it,
    makes per_repeat actions and leaves seen_per_repeat traces that seen() counts in the log."""

    def __init__(self, name, steps, pause, repeats, every, seen, seen_per_repeat):
        self.name, self.steps, self.pause = name, steps, pause
        self.repeats, self.every, self.seen, self.seen_per_repeat = repeats, every, seen, seen_per_repeat

    def repeat(self):
        for step in self.steps:
            step()
            time.sleep(self.pause)

    def judge(self, game):
        """The bytes an action keeps for good, once every repeat has arrived."""
        before = self.seen()
        for _ in range(SERIES_SETTLE):
            self.repeat()
        series = MemorySeries(game, self.repeat, self.repeats, self.every, len(self.steps))
        made = (SERIES_SETTLE + self.repeats) * self.seen_per_repeat
        game.expect_seen(self.seen, before, made, self.name)
        print(f"soak: series of {self.name}: {series} (limit {MAX_BYTES_PER_ACTION} B)")
        return series.bytes_per_action


def action_series(player):
    xvfb, probe = player.xvfb, player.probe
    return [
        ActionSeries("missed clicks", [xvfb.click], 0.1, 30, 5, lambda: probe.count("select"), 1),
        # A frame without buildings calls one display list, the floor's.
        ActionSeries("building toggles", [lambda: xvfb.key("1")] * 2, 0.15, 12, 2,
                     lambda: sum(r.kind == "lists" and r.args == ["1"] for r in probe.refresh()), 1),
        ActionSeries("wheel notches", [lambda: xvfb.click(4), lambda: xvfb.click(5)], 0.15, 12, 2,
                     lambda: height_changes(probe), 2),
        ActionSeries("arrow holds", [lambda: player.hold("Left", 0.1), lambda: player.hold("Right", 0.1)], 0.2, 12, 2,
                     lambda: sideways_moves(probe), 2),
    ]


def run_series(player):
    """Each action on its own with the camera off the city, where a click misses."""
    markers = player.probe.markers_drawn()
    player.xvfb.move_pointer(512, 384)
    time.sleep(0.1)
    costs = {}
    for series in action_series(player):
        costs[series.name] = series.judge(player.game)
        player.check_alive()
    assert player.probe.markers_drawn() == markers, "a click of the series picked a tile: the camera had not left the city"
    return costs


def idle_trend_kb_per_minute(game):
    """With no input nothing new is drawn, so the memory held must stay level: a leak in the
    frame itself shows as a trend, the median of the slopes between readings."""
    start, heap, _ = game.take_reading()
    readings = [(0, heap)]
    while readings[-1][0] < QUIET_SECONDS * 1000:
        time.sleep(2)
        at, heap, _ = game.take_reading()
        readings.append(((at - start) / 1e6, heap))
    print("soak: idle, ms:kB " + " ".join(f"{ms:.0f}:{heap / 1024:.0f}" for ms, heap in readings))
    return median_step_slope(readings) * 60000 / 1024


def test_soak(game, xvfb, soak_minutes):
    seed = int(os.environ.get("SKARNHOLT_SOAK_SEED", time.time()))
    print(f"soak: {soak_minutes} min, seed {seed}")
    game.start(SDL_AUDIODRIVER="dummy")
    player = SoakPlayer(game, xvfb, seed)
    player.warm_up()
    player.leave_the_city()
    before = run_series(player)
    heap_before = game.take_reading()[1]
    player.return_to_the_city()
    samples = player.play(soak_minutes)
    print(f"soak: VmRSS s:kB {' '.join(f'{s}:{kb}' for s, kb in samples)}; {player.done}")
    player.leave_the_city()
    heap_after = game.take_reading()[1]
    after = run_series(player)
    print(f"soak: the heap held {(heap_after - heap_before) // 1024} kB more after the play than before it")
    trend = idle_trend_kb_per_minute(game)
    game.quit_expecting_zero("after the soak")

    for name, cost in after.items():
        assert max(cost, before[name]) <= MAX_BYTES_PER_ACTION, \
            f"{name} keep {before[name]} B before the play and {cost} B after it (limit {MAX_BYTES_PER_ACTION} B, seed {seed})"
        assert cost <= before[name] + MAX_EXTRA_BYTES_AFTER_PLAY, \
            f"{name} cost {cost} B an action after the play, {before[name]} B before it (seed {seed})"
    assert trend <= MAX_QUIET_KB_PER_MINUTE, f"memory held grows by {trend:.0f} kB a minute with no input (seed {seed})"
