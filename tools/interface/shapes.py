"""White shapes for the interface to tint, and the paper of the books."""

import numpy as np

from fields import blur, fractal, over, smooth, tint, to_image
from pen import Pen, arc_points, bend


def centred(size):
    """The x and y of each pixel's centre, from the middle of a square."""
    axis = np.arange(size) + 0.5 - size / 2
    return np.meshgrid(axis, axis)


def rounded(size, half, radius, lift=0):
    """The signed distance to a rounded square; a radius of `half` makes it a circle."""
    x, y = centred(size)
    x, y = np.abs(x) - half + radius, np.abs(y + lift) - half + radius
    return np.hypot(np.maximum(x, 0), np.maximum(y, 0)) + np.minimum(np.maximum(x, y), 0) - radius


def solid(distance):
    """Coverage inside an edge."""
    return np.clip(0.5 - distance, 0, 1)


def outline(distance, width):
    """Coverage of a band just inside an edge."""
    return solid(distance) - solid(distance + width)


def lantern(lit):
    """A hand lantern: one life, burning or spent."""
    pen = Pen().arc(12, 3.8, 2.3, 160, 380).loop(9.5, 5, 14.5, 5, 17, 8, 7, 8).box(7, 19.3, 17, 22, 0.6)
    pen.line(*bend(8.3, 8, 4.8, 13.5, 8.3, 19.3)).line(*bend(15.7, 8, 19.2, 13.5, 15.7, 19.3))
    if not lit:
        return pen.line(12, 17, 12, 19).mask()
    flame = Pen().fill(*bend(12, 10, 14.4, 13.5, 14.3, 15.2), *arc_points(12, 15.2, 2.3, 0, 180),
                       *bend(9.7, 15.2, 9.8, 13.5, 12, 10)).mask()
    return np.clip(pen.mask() + flame + 0.9 * blur(flame, 11), 0, 1)


def all_shapes():
    """Every shape's coverage mask, by name."""
    panel, disc, base = rounded(64, 32, 10), rounded(256, 126, 126), np.hypot(*centred(256)) / 128
    key = rounded(64, 31, 10)
    ticks = Pen((256, 256), 256 / 24, 0.35)
    for _ in range(4):
        ticks.line(10.9, 3.3, 12, 2.2, 13.1, 3.3).turn(90)
    knob, dot = rounded(128, 62, 62), np.hypot(*centred(32))
    return {
        "panel": solid(panel),
        "panel_outline": outline(panel, 2),
        "keycap": np.maximum(solid(key) * 0.14, solid(key) * (1 - solid(np.maximum(key + 2, rounded(64, 29, 8, 4))))),
        "circle": solid(disc),
        "ring": outline(disc, 8),
        "glow": np.exp(-4 * base ** 2) * smooth(1, 0.6, base),
        "centre_dot": np.maximum(solid(dot - 6), 0.3 * smooth(15, 4, dot)),
        "stick_base": np.maximum(outline(disc, 4) + solid(disc + 4) * (0.08 + 0.14 * base ** 4), ticks.mask()),
        "stick_knob": 0.6 * solid(knob) + 0.4 * outline(knob, 4) + 0.25 * outline(knob + 22, 2),
        "lamp": lantern(True),
        "lamp_off": lantern(False),
        "fade_horizontal": np.tile(smooth(511, 0, np.arange(512)), (8, 1)),
        "vignette": smooth(0.45, 1.4, np.hypot(*centred(512)) / 256),
    }


def paper():
    """A foxed page with a worn edge and an old fold."""
    size = width, height = 640, 832
    y, x = np.mgrid[:height, :width]
    edge = np.minimum(np.minimum(x, width - x), np.minimum(y, height - y)) - 7 + 1.6 * fractal(size, (60, 60), 1, 5)
    stains = fractal(size, (260, 260), 2, 7, 0.6)
    page = tint(1 + 0.014 * stains + 0.012 * fractal(size, (9, 3), 3, 2), (219, 207, 178))
    page = over(page, (140, 106, 62), 0.5 * np.exp(-np.maximum(edge, 0) / (26 + 5 * stains.clip(-3, 3))))
    page = over(page, (160, 118, 70), 0.22 * smooth(2.4, 3.6, fractal(size, (22, 22), 4, 3)))
    fold = y - height * 0.48 + 0.006 * x
    page *= (1 - 0.035 * np.tanh(fold) * np.exp(-np.abs(fold) / 14))[..., None]
    return to_image(page, smooth(0, 1.5, edge))
