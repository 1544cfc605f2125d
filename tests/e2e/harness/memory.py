"""What the game's memory does over repeated actions: the bytes each action keeps for good."""
import statistics


def median_step_slope(points):
    """The median of the slopes between consecutive (x, y) points. A leak raises every step
    alike; the GL driver's working memory moves in rare steps of its own (a view it had not
    drawn, a buffer it hands back), which leave the median where the other steps put it."""
    slopes = [(y1 - y0) / (x1 - x0) for (x0, y0), (x1, y1) in zip(points, points[1:]) if x1 != x0]
    assert slopes, "no two readings to take a step between"
    return statistics.median(slopes)


class MemorySeries:
    """An action repeated with readings before the first repeat and after every few."""

    def __init__(self, game, action, repeats, every, actions_per_repeat=1):
        readings = [(0, *game.take_reading()[1:])]
        for repeat in range(1, repeats + 1):
            action()
            if repeat % every == 0:
                readings.append((repeat * actions_per_repeat, *game.take_reading()[1:]))
        self.actions = repeats * actions_per_repeat
        self.readings = readings
        self.bytes_per_action = round(median_step_slope([(x, heap) for x, heap, _ in readings]))

    def __str__(self):
        heap = " ".join(f"{x}:{heap / 1024:.0f}" for x, heap, _ in self.readings)
        resident = self.readings[-1][2] - self.readings[0][2]
        return (f"{self.bytes_per_action} B an action over {self.actions}; heap kB {heap}; "
                f"resident {resident:+d} kB")
