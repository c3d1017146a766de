"""Array helpers for painting: noise, blur, blending and conversion to images."""

import numpy as np
from PIL import Image
from scipy import ndimage


def smooth(low, high, value):
    """Ease from 0 at `low` to 1 at `high`."""
    along = np.clip((value - low) / (high - low), 0, 1)
    return along * along * (3 - 2 * along)


def fractal(size, cell, seed, octaves=6, roughness=0.52):
    """Fractal noise of unit deviation. `size` and its largest features, `cell`, are (width, height) in pixels."""
    random = np.random.RandomState(seed)
    total = np.zeros(size[::-1], np.float32)
    for octave in range(octaves):
        columns, rows = (int(length / step * 2 ** octave) + 2 for length, step in zip(size, cell))
        grid = Image.fromarray(random.standard_normal((rows, columns)).astype(np.float32))
        total += np.asarray(grid.resize(size, Image.Resampling.BICUBIC)) * roughness ** octave
    return (total - total.mean()) / total.std()


def blur(field, radius):
    """Gaussian blur."""
    return ndimage.gaussian_filter(field, radius)


def tint(field, colour):
    """A colour image from a field of strengths."""
    return field[..., None] * np.array(colour, np.float32)


def over(picture, colour, coverage):
    """Lay a colour, or another picture, over a picture."""
    return picture + (np.asarray(colour, np.float32) - picture) * np.clip(coverage, 0, 1)[..., None]


def to_image(picture, coverage=None):
    """An image from colours in 0..255, with optional transparency."""
    if coverage is not None:
        picture = np.dstack([np.broadcast_to(picture, (*coverage.shape, 3)), coverage * 255])
    return Image.fromarray(np.clip(np.rint(picture), 0, 255).astype(np.uint8))
