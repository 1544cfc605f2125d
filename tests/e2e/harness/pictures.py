"""Measures of screenshots: colours counted, compared and averaged over boxes."""
import numpy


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
