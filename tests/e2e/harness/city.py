"""Window positions of the city's points for the starting camera, and the colours seen there."""
import functools
import subprocess


class City:
    def __init__(self, settings):
        self.tool = settings.tools_dir / "tile_pixel"

    @functools.lru_cache(maxsize=None)
    def tile(self, column, row, height=0):
        """Where a point of the city appears: fractional columns and rows reach inside a tile."""
        words = subprocess.run([str(self.tool), str(column), str(row), str(height)], check=True,
                               capture_output=True, text=True).stdout.split()
        return int(words[0]), int(words[1])


def is_green(picture, position):
    """The pick marker's colour: green clearly above red and blue."""
    red, green, blue = picture.getpixel(position)
    return green - red > 25 and green - blue > 25
