"""Window positions of the city's points for the starting camera, and the colours seen there."""
import functools
import subprocess

import numpy

# The clock the probe shows the game at start, for a city in which a blast on tile 12,12 or 9,14,
# or on any tile next to them, leaves 49 of the 50 zombies: a game started in it outlives the
# tests' clicks. In a random city about one start in 200 has every zombie within the blast of
# the middle tile, and the game then rightly ends by itself when the blast goes off.
LASTING_CITY = {"SKARNHOLT_PROBE_TIME": "1000000195"}


class City:
    def __init__(self, settings):
        self.tool = settings.tools_dir / "tile_pixel"

    @functools.lru_cache(maxsize=None)
    def tile(self, column, row, height=0):
        """Where a point of the city appears: fractional columns and rows reach inside a tile."""
        words = subprocess.run([str(self.tool), str(column), str(row), str(height)], check=True,
                               capture_output=True, text=True).stdout.split()
        return int(words[0]), int(words[1])


# The pick marker is a green ring of radii 0.4 and 0.8 world units half a unit above the tile's
# centre: these points on it, in cells (1.5 units) from the centre, lie 0.6 units out.
RING_POINTS = ((0.4, 0), (-0.4, 0), (0, 0.4), (0, -0.4))


def marker_coloured(red, green, blue):
    """The pick marker's colour: green clearly above red and blue (numbers or arrays)."""
    return (green - red > 25) & (green - blue > 25)


def is_green(picture, position):
    return bool(marker_coloured(*picture.getpixel(position)))


def green_pixels(picture):
    pixels = numpy.asarray(picture.convert("RGB"), dtype=int)
    return int(marker_coloured(pixels[..., 0], pixels[..., 1], pixels[..., 2]).sum())


def marker_shown(picture, tile, column, row):
    """The pick marker seen on all four sides of the tile's centre."""
    return all(is_green(picture, tile(column + dx, row + dz, 0.5)) for dx, dz in RING_POINTS)
