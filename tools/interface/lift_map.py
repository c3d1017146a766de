"""The engineer's lift map: a cut-away of the station on the moor and the shaft that runs from its office down to the
Filter House's Galleries and, behind the barred gate, the Recreation room. The picture is the map's drawing only; the
stop lamps and buttons lie over it in the scene, at the heights where the shaft meets each floor here."""

from PIL import Image, ImageDraw

import numpy as np

WIDTH, HEIGHT = 700, 760
SCALE = 2
NIGHT, BONE, AMBER, STONE, EARTH = "#080d16", "#e6e0d0", "#ffac48", "#8a9bb0", "#241a14"
WATER, HEATHER, BRASS = "#3f6f8a", "#5a3f5e", "#c9a86a"


def rgba(colour, alpha=255):
    colour = colour.lstrip("#")
    return tuple(int(colour[i : i + 2], 16) for i in (0, 2, 4)) + (alpha,)


def at(x, y):
    """The map's own frame (the middle at 0, 0, y up, as the scene places the lamps) in the picture's pixels."""
    return ((x + WIDTH / 2) * SCALE, (HEIGHT / 2 - y) * SCALE)


def box(pen, left, bottom, right, top, fill=None, outline=None, width=2):
    (x0, y0), (x1, y1) = at(left, top), at(right, bottom)
    pen.rectangle([x0, y0, x1, y1], fill=rgba(fill) if fill else None, outline=rgba(outline) if outline else None,
                  width=width * SCALE)


def line(pen, points, colour, width=2):
    pen.line([at(x, y) for x, y in points], rgba(colour), width * SCALE)


def lift_map():
    image = Image.new("RGBA", (WIDTH * SCALE, HEIGHT * SCALE), (0, 0, 0, 0))
    pen = ImageDraw.Draw(image)
    rng = np.random.default_rng(5)
    ground = 190
    # The earth under the moor, with stones in it.
    box(pen, -350, -380, 350, ground, fill=EARTH)
    for _ in range(140):
        x, y = rng.uniform(-345, 345), rng.uniform(-375, ground - 8)
        r = rng.uniform(2, 6)
        (cx, cy) = at(x, y)
        pen.ellipse([cx - r * SCALE, cy - r * SCALE, cx + r * SCALE, cy + r * SCALE], rgba("#3a2c22"))
    # The moor's skin and the night over it.
    for _ in range(40):
        x, y = rng.uniform(-345, 345), rng.uniform(ground + 20, 375)
        (cx, cy) = at(x, y)
        pen.rectangle([cx, cy, cx + SCALE * 2, cy + SCALE * 2], rgba(BONE))
    xs = np.linspace(-350, 350, 120)
    top = ground + 6 + 4 * np.sin(xs / 23)
    pen.polygon([at(-350, ground)] + [at(x, y) for x, y in zip(xs, top)] + [at(350, ground)], rgba(HEATHER))
    line(pen, [(-350, ground), (350, ground)], "#5c6773", 3)

    # The station: two floors, lamplit windows, the office at the east end over the shaft.
    box(pen, -300, ground, 220, ground + 180, fill="#1a2130", outline=STONE, width=3)
    pen.polygon([at(-320, ground + 180), at(-40, ground + 188 + 2), at(240, ground + 180)], rgba(STONE))
    line(pen, [(-300, ground + 90), (220, ground + 90)], STONE, 2)
    for floor in (ground + 30, ground + 120):
        for x in range(-270, 140, 70):
            box(pen, x, floor, x + 30, floor + 40, fill="#ffd98a" if (x // 70 + floor) % 3 else "#39404c")
    # The office, where the lift's gate stands.
    box(pen, 150, ground, 220, ground + 90, fill="#232c3c", outline=AMBER, width=2)

    # The shaft, from the office's floor down past the Galleries to the Recreation room, with its cage rails.
    box(pen, 178, -250, 202, ground + 50, fill="#10151e", outline=BRASS, width=2)
    for y in range(-240, ground + 50, 24):
        line(pen, [(180, y), (200, y + 12)], "#6b5a3a", 1)

    # The Galleries: a vault over filter beds, the dormitory alcove off its far side.
    galleries = (-210, -115, 210, -5)
    box(pen, *galleries, fill="#1a2130")
    (x0, y0), (x1, y1) = at(-210, 40), at(210, -50)
    pen.chord([x0, y0, x1, y1], 180, 360, rgba("#1a2130"))
    pen.arc([x0, y0, x1, y1], 180, 360, rgba(STONE), 3 * SCALE)
    line(pen, [(-210, -5), (-210, -115), (210, -115), (210, -5)], STONE, 3)
    for left in (-120, -20, 80):
        box(pen, left, -115, left + 70, -100, fill=WATER)
    box(pen, -180, -60, -150, -30, fill="#39404c", outline=STONE, width=1)
    # The lamps of the vault.
    for x in (-120, 0, 120):
        line(pen, [(x, 20), (x, 2)], STONE, 1)
        (cx, cy) = at(x, 0)
        pen.ellipse([cx - 5 * SCALE, cy - 5 * SCALE, cx + 5 * SCALE, cy + 5 * SCALE], rgba(AMBER))

    # The Recreation room behind the barred gate, and the cabinet that glows in it.
    box(pen, -70, -285, 190, -175, fill="#1a2130", outline=STONE, width=3)
    box(pen, 20, -285, 44, -235, fill="#2a1a30", outline="#d8503c", width=1)
    box(pen, 24, -250, 40, -240, fill=AMBER)
    # The way between: a passage down from the Galleries to the gate's bars.
    box(pen, 40, -175, 80, -115, fill="#141a26")
    for x in range(44, 80, 8):
        line(pen, [(x, -175), (x, -145)], BONE, 2)
    line(pen, [(40, -145), (80, -145)], BONE, 2)

    return image.resize((WIDTH, HEIGHT), Image.Resampling.LANCZOS)
