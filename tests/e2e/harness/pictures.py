"""Measures of screenshots: colours counted, compared and averaged over boxes, the zombies
standing on the floor, and the text line read by OCR."""
import io
import re
import subprocess

import numpy
from PIL import Image

# OCR reads digits less reliably than words: a 0 may come back as O, o or D.
OCR_DIGITS = "[0-9OoD]"
OCR_ZEROS = str.maketrans("OoD", "000")
# A zombie is a lit white point, far brighter than the lit floor around it.
ZOMBIE_LEVEL = 100
# Where the text line stands (x, y, width, height): the count from x = 204, the clock from 614.
COUNT_BOX = (180, 15, 300, 40)
CLOCK_BOX = (590, 15, 300, 40)


def box(picture, x, y, width, height):
    return picture.crop((x, y, x + width, y + height))


def colours_in(picture):
    return len(set(picture.getdata()))


def changed_share(before, after, fuzz=0.08):
    """Share of the pixels whose colours lie further apart than fuzz of the full range (the
    root mean square over the channels)."""
    a = numpy.asarray(before, dtype=numpy.float64)
    b = numpy.asarray(after, dtype=numpy.float64)
    distance = numpy.sqrt(((a - b) ** 2).mean(axis=2)) / 255
    return float((distance > fuzz).mean())


def mean_rgb(picture):
    return numpy.asarray(picture.convert("RGB"), dtype=numpy.float64).reshape(-1, 3).mean(axis=0)


def read_text(picture, x, y, width, height):
    """The text in a box of the picture; OCR wants it enlarged."""
    png = io.BytesIO()
    box(picture, x, y, width, height).resize((width * 4, height * 4), Image.LANCZOS).save(png, "PNG")
    words = subprocess.run(["tesseract", "stdin", "stdout"], input=png.getvalue(), capture_output=True).stdout.decode()
    return " ".join(words.split())


def text_line_shown(picture):
    """True when the text line's count stands left of the window's middle: white letters on
    black, hundreds of their pixels."""
    pixels = numpy.asarray(box(picture, *COUNT_BOX).convert("L"))
    return int((pixels > 200).sum()) > 100


def count_in(text):
    """The zombie count in text OCR read from the text line, or None where it reads none."""
    found = re.search(f"Zombies left: *({OCR_DIGITS}{{3}})", text)
    return int(found.group(1).translate(OCR_ZEROS)) if found else None


def zombies_left(picture):
    """The count the text line shows left of the middle, or None where OCR reads none."""
    return count_in(read_text(picture, *COUNT_BOX))


def zombie_pixels(picture, below=68):
    """Window positions (x, y) of the pixels of the zombies below the text line, as the city
    looks with its buildings hidden."""
    pixels = numpy.asarray(picture.convert("RGB"))[below:]
    rows, columns = numpy.nonzero(pixels.min(axis=2) > ZOMBIE_LEVEL)
    return numpy.stack([columns, rows + below], axis=1)
