"""The city as the player sees it: a textured floor in the floor texture's own colours,
textured buildings standing on the cells that are always building cells, the 1 key hiding
and showing them, and the text line at the top read back by OCR."""
import re

import pytest
from PIL import Image

from harness.pictures import CLOCK_BOX, COUNT_BOX, OCR_DIGITS, box, changed_share, colours_in, count_in, mean_rgb, read_text


@pytest.fixture
def shots(game, xvfb):
    """Screenshots of the starting view with the buildings shown, hidden and shown again."""
    game.start(SDL_AUDIODRIVER="dummy")
    pictures = {}
    for name in ("city", "floor", "city again"):
        game.wait_frames(3)
        pictures[name] = xvfb.screenshot()
        xvfb.key("1")
    game.quit_expecting_zero()
    return pictures


def test_buildings_toggle(shots):
    # The text line at the top changes every frame and is left out.
    below_text = (0, 68, 1024, 768)
    hidden = changed_share(shots["city"].crop(below_text), shots["floor"].crop(below_text))
    again = changed_share(shots["city"].crop(below_text), shots["city again"].crop(below_text))
    assert hidden >= 0.10, f"hiding the buildings changed only {hidden:.1%} of the picture"
    assert again <= 0.01, f"showing the buildings again left {again:.1%} of the picture changed"


def test_city_picture(shots, game, scratch, city):
    assert "Problem loading" not in game.stdout(), "a texture did not load"
    # An untextured floor is one lit colour; the texture gives it many.
    floor_colours = colours_in(box(shots["floor"], 412, 450, 200, 150))
    assert floor_colours >= 50, f"the floor shows only {floor_colours} colours: no texture"

    # The sun is white, so the lit floor is the texture darkened alike in every channel: the
    # floor's mean colour on screen is the texture's mean colour times one factor, fitted here.
    # Red and blue swapped in the upload (a byte-order fault) are off by that factor times the
    # texture's red-blue difference, about 4 levels; the fit holds to a tenth of a level.
    texture = mean_rgb(Image.open(scratch / "floor.bmp"))
    seen = mean_rgb(box(shots["floor"], 212, 250, 600, 400))
    expected = texture * seen.sum() / texture.sum()
    off = abs(seen - expected).max()
    assert off <= 1.0, f"the floor shows {seen.round(1)} on average where its texture under white light gives {expected.round(1)}"

    # In this city every cell whose column and row are both odd is a building cell.
    covered = textured = 0
    for row in (3, 7, 11, 15, 19, 23):
        for column in (1, 5, 9, 13, 17, 21):
            x, y = city.tile(column, row, 1)
            covered += shots["city"].getpixel((x, y)) != shots["floor"].getpixel((x, y))
            textured += colours_in(box(shots["city"], x - 4, y - 4, 9, 9)) >= 8
    assert covered == 36, f"only {covered} of 36 building cells show a building"
    assert textured >= 30, f"only {textured} of 36 buildings look textured"


def test_overlay(shots, game):
    assert "Loading font" in game.stdout().splitlines(), "no 'Loading font' line"
    # Both lines stand in the top 60 pixels: the count from x = 204, the time from x = 614.
    left = read_text(shots["city"], *COUNT_BOX)
    right = read_text(shots["city"], *CLOCK_BOX)
    print(f"left of the middle: '{left}'; right of it: '{right}'")
    count = count_in(left)
    assert count is not None, f"no 'Zombies left:' count left of the middle: '{left}'"
    assert count == 50, f"the count reads {count:03}, not 050"
    time_shown = ":".join([f"{OCR_DIGITS}{{2}}"] * 3)
    assert re.search(f"Time: *{time_shown}", right), f"the time is not shown as mm:ss:hh: '{right}'"
    # The left half reads as the count alone: an OCR that read nothing there would prove
    # nothing about where the time stands.
    left_half = read_text(shots["city"], 0, 15, 400, 40)
    assert "Zombies left:" in left_half and "Time" not in left_half, f"the left half of the text line reads '{left_half}'"
