"""A supersampled pen that draws coverage masks in its own units."""

import numpy as np
from PIL import Image, ImageDraw


def pairs(numbers):
    """Turn x, y, x, y... into an array of points."""
    return np.array(numbers, float).reshape(-1, 2)


def arc_points(x, y, radius, start=0, end=360, height=None):
    """Flat coordinates along an ellipse; angles are degrees, clockwise from the right."""
    angles = np.radians(np.linspace(start, end, 64))
    return np.stack([x + radius * np.cos(angles), y + (height or radius) * np.sin(angles)], 1).ravel().tolist()


def bend(*numbers):
    """Flat coordinates along the Bezier curve with these control points."""
    points = pairs(numbers)[:, None, :]
    along = np.linspace(0, 1, 24)[:, None]
    while len(points) > 1:
        points = points[:-1] * (1 - along) + points[1:] * along
    return points.ravel().tolist()


class Pen:
    """Round-capped strokes and fills. Every drawing method returns the pen, so that calls chain."""

    def __init__(self, size=(128, 128), unit=128 / 24, width=1.3, oversample=6):
        self.size, self.scale, self.width = size, unit * oversample, width
        self.image = Image.new("L", (size[0] * oversample, size[1] * oversample))
        self.draw = ImageDraw.Draw(self.image)

    def dot(self, x, y, radius=0.95, ink=255):
        """A filled disc."""
        self.draw.ellipse([value * self.scale for value in (x - radius, y - radius, x + radius, y + radius)], ink)
        return self

    def line(self, *numbers, width=None):
        """An open stroke."""
        points, width = pairs(numbers), width or self.width
        self.draw.line((points * self.scale).ravel().tolist(), 255, max(1, round(width * self.scale)))
        for x, y in points:
            self.dot(x, y, width / 2)
        return self

    def loop(self, *numbers):
        """A closed stroke."""
        return self.line(*numbers, *numbers[:2])

    def fill(self, *numbers, ink=255):
        """A filled polygon."""
        self.draw.polygon((pairs(numbers) * self.scale).ravel().tolist(), ink)
        return self

    def block(self, left, top, right, bottom):
        """A filled rectangle."""
        return self.fill(left, top, right, top, right, bottom, left, bottom)

    def arc(self, *ellipse):
        """A circle, or part of an ellipse, with the arguments of arc_points."""
        return self.line(*arc_points(*ellipse))

    def box(self, left, top, right, bottom, radius=1.2):
        """The outline of a rounded rectangle."""
        return self.loop(*arc_points(left + radius, top + radius, radius, 180, 270),
                         *arc_points(right - radius, top + radius, radius, 270, 360),
                         *arc_points(right - radius, bottom - radius, radius, 0, 90),
                         *arc_points(left + radius, bottom - radius, radius, 90, 180))

    def turn(self, degrees):
        """Rotate what has been drawn, clockwise about the centre."""
        self.image = self.image.rotate(-degrees, Image.Resampling.BICUBIC)
        self.draw = ImageDraw.Draw(self.image)
        return self

    def mask(self):
        """The antialiased coverage, from 0 to 1."""
        return np.asarray(self.image.resize(self.size, Image.Resampling.BOX), float) / 255
