"""Clicks and picks cost no memory for good. The heap the game holds is read by the probe after
a frame (harness.memory); the median step between readings is what each action keeps, and a
leak of 5 kB an action must raise it over the limit of 1 kB."""
import itertools
import time

from harness.memory import MemorySeries, median_step_slope

MAX_BYTES_PER_ACTION = 1024
# Where a click hits nothing in the starting view: the window's top-left corner.
MISS = (2, 2)


def test_click_memory(game, xvfb):
    """Clicks that miss the city, each running the pick pass with nothing else changing, judged
    by readings every ten clicks after twenty that let the first pick passes settle."""
    settle, judged = 20, 80
    game.start(SDL_AUDIODRIVER="dummy")
    time.sleep(1)
    passes = game.pick_passes()
    xvfb.move_pointer(*MISS)
    time.sleep(0.1)
    for _ in range(settle):
        xvfb.click()
        time.sleep(0.1)
    series = MemorySeries(game, lambda: (xvfb.click(), time.sleep(0.1)), judged, 10)
    game.expect_seen(game.pick_passes, passes, settle + judged, f"{settle + judged} clicks that miss the city")
    assert game.probe.markers_drawn() == 0, "a click meant to miss the city picked a tile"
    print(f"misses: {series}")
    assert series.bytes_per_action <= MAX_BYTES_PER_ACTION, \
        f"a missed click keeps {series.bytes_per_action} B of heap for good (limit {MAX_BYTES_PER_ACTION}): {series}"
    game.quit_expecting_zero()


def test_full_game(game, city):
    """Blasts over a grid of tiles until the last zombie dies and the game ends by itself with
    status 0. The GL driver keeps its working memory at the high-water mark of the frames it has
    drawn, and a blast's frames differ from pick to pick, so the level creeps up in rare steps
    of a few hundred kB; the median step, the typical pick's cost, is what a leak raises."""
    game.start(SDL_AUDIODRIVER="dummy")
    time.sleep(1)
    # Tiles four apart: every point of the city lies within the 5-unit blast of one of them.
    targets = [(column, row) for row in range(2, 23, 4) for column in range(2, 23, 4)]
    readings = []
    for clicks, (column, row) in enumerate(itertools.chain(targets, targets), start=1):
        if not game.alive():
            break
        game.click_tile_expecting_marker(city.tile, column, row)
        # A new pick is accepted only once the last one has run for four seconds.
        time.sleep(4)
        if not game.alive():
            break
        readings.append((clicks, game.take_reading()[1]))
    status = game.wait_exit(10)
    assert status == 0, f"the game did not end by itself with status 0 after {clicks} clicks ({status})"
    # The first pick raises the driver's working memory to a blast's frames: steps count from it.
    assert len(readings) >= 6, f"only {len(readings)} picks could be weighed before the game ended"
    per_pick = round(median_step_slope(readings))
    print(f"picks: heap kB after each pick {[round(heap / 1024) for _, heap in readings]}; median step {per_pick} B")
    assert per_pick <= MAX_BYTES_PER_ACTION, f"a pick keeps {per_pick} B of heap for good (limit {MAX_BYTES_PER_ACTION})"
