"""The Moor Runner's pictures, and the track that they are drawn from.

The track is written twice from one layout: as pictures (content/ui/arcade) and as the flat world's colliders and
hazards (content/templates/annex/arcade_track.yaml), so that what the runner meets is what the screen shows. Sprites are
drawn as blocky pixel art at four screen pixels a pixel, which keeps them crisp when the screen's picture is stretched.
"""

from pathlib import Path

import numpy as np
from PIL import Image, ImageDraw, ImageFont

CONTENT = Path(__file__).resolve().parents[2] / "content"
FOLDER = CONTENT / "ui" / "arcade"
TRACK_TEMPLATE = CONTENT / "templates" / "annex" / "arcade_track.yaml"
MONO = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf"

# Track units: the screen is 2 high and 8/3 wide; the runner's band is 1.1 either side of the middle.
PIXELS_PER_UNIT = 48
GROUND = -0.7
CEILING = 0.7
TRACK_END = 50.0
AMBER, BONE, HEATHER, MOSS, PEAT, SKY, NIGHT = "#ffac48", "#e6e0d0", "#8a5a8c", "#4f7a3a", "#3b2a1e", "#1c2a44", "#0b1020"
CHILDREN = {"tobran": "#d8503c", "nevo": "#e0c040", "daru": "#4f9ad8", "runo": "#7cc05a"}

# The ground's outline: runs of points, a gap between runs.
GROUND_RUNS = [
    [(-2, GROUND), (6, GROUND), (7, -0.56), (8, GROUND), (10.9, GROUND)],
    [(11.4, GROUND), (17, GROUND), (18, -0.52), (19, GROUND), (36.9, GROUND)],
    [(37.4, GROUND), (42, GROUND), (43, -0.55), (44, GROUND), (TRACK_END + 4, GROUND)],
]
# The ceiling between the two pads, with one gap that the runner must cross upside down.
CEILING_RUNS = [[(19.4, CEILING), (26.4, CEILING)], [(26.9, CEILING), (31.2, CEILING)]]
# Hazards: (kind, x of the centre, width). Spikes stand on the ground or hang from the ceiling.
HAZARDS = [
    ("spikes", 9.2, 0.3),
    ("mushroom", 13.6, 0.3),
    ("spikes", 14.05, 0.3),
    ("pad_up", 20.6, 0.3),
    ("spikes_hanging", 23.8, 0.3),
    ("spikes_hanging", 29.0, 0.3),
    ("pad_down", 30.6, 0.3),
    ("spikes", 34.2, 0.3),
    ("mushroom", 39.4, 0.3),
    ("spikes", 39.85, 0.3),
    ("spikes", 46.0, 0.3),
]
SPIKE_HEIGHT = 0.1
PAD_HEIGHT = 0.04
# A mushroom stands as high as a wall: run into it and the runner dies, jump onto it and it bounces.
MUSHROOM_HEIGHT = 0.16


def rgba(colour, alpha=255):
    colour = colour.lstrip("#")
    return tuple(int(colour[i : i + 2], 16) for i in (0, 2, 4)) + (alpha,)


def blocky(width, height, draw, scale=4):
    """A picture drawn on a small grid and blown up without smoothing."""
    small = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    draw(ImageDraw.Draw(small))
    return small.resize((width * scale, height * scale), Image.Resampling.NEAREST)


# Digits, a 5 x 7 font.
DIGITS = {
    "0": ["01110", "10001", "10011", "10101", "11001", "10001", "01110"],
    "1": ["00100", "01100", "00100", "00100", "00100", "00100", "01110"],
    "2": ["01110", "10001", "00001", "00110", "01000", "10000", "11111"],
    "3": ["11110", "00001", "00001", "01110", "00001", "00001", "11110"],
    "4": ["00010", "00110", "01010", "10010", "11111", "00010", "00010"],
    "5": ["11111", "10000", "11110", "00001", "00001", "10001", "01110"],
    "6": ["00110", "01000", "10000", "11110", "10001", "10001", "01110"],
    "7": ["11111", "00001", "00010", "00100", "01000", "01000", "01000"],
    "8": ["01110", "10001", "10001", "01110", "10001", "10001", "01110"],
    "9": ["01110", "10001", "10001", "01111", "00001", "00010", "01100"],
}


def digit(character):
    def draw(pen):
        for row, line in enumerate(DIGITS[character]):
            for column, bit in enumerate(line):
                if bit == "1":
                    pen.rectangle([column + 1, row + 1, column + 1, row + 1], rgba(AMBER))
                    pen.point((column + 2, row + 2), rgba("#5a2c00"))

    return blocky(8, 10, draw)


def head(child, frame, body):
    """A child's round head in a woollen cap; the bob follows the stride."""
    bob = [0, 1, 1, 0, 0, 1, 1][frame]

    def draw(pen):
        top = 2 + bob
        pen.ellipse([3, top + 3, 12, top + 12], rgba("#f0c8a0"))
        pen.rectangle([3, top + 1, 12, top + 5], rgba(CHILDREN[child]))
        pen.rectangle([2, top + 5, 13, top + 6], rgba(BONE))
        pen.point((8, top), rgba(BONE))
        pen.point((10, top + 8), rgba(NIGHT))
        pen.point((12, top + 10), rgba("#b06050"))
        if body == 0:
            # The leader's scarf streams behind.
            pen.line([(2, top + 12), (0, top + 11 + frame % 2)], rgba(CHILDREN[child]), 1)

    return blocky(16, 16, draw)


def foot(frame, front):
    """A boot at its place in the stride: the two feet swing opposite ways."""
    phase = (frame + (0 if front else 3)) % 7
    offset = [-2, -1, 0, 1, 2, 1, 0][phase]
    lift = [0, 1, 2, 1, 0, 0, 0][phase]

    def draw(pen):
        x, y = 4 + offset, 5 - lift
        pen.rectangle([x, y, x + 3, y + 2], rgba("#5a3a22" if front else "#44301c"))
        pen.point((x + 4, y + 2), rgba("#5a3a22" if front else "#44301c"))

    return blocky(10, 8, draw)


def spikes(width_units, hanging=False):
    count = max(2, round(width_units / 0.1))
    width, height = count * 4, 5

    def draw(pen):
        for i in range(count):
            x = i * 4
            points = [(x, height - 1), (x + 1.5, 0), (x + 3, height - 1)]
            pen.polygon(points, rgba("#c8ccd4"), rgba("#6a6e78"))

    image = blocky(width, height, draw)
    return image.transpose(Image.Transpose.FLIP_TOP_BOTTOM) if hanging else image


def mushroom(squashed):
    def draw(pen):
        if squashed:
            pen.ellipse([0, 5, 15, 9], rgba("#c0302c"))
            pen.rectangle([5, 8, 10, 9], rgba(BONE))
            for x in (3, 8, 12):
                pen.point((x, 6), rgba(BONE))
        else:
            pen.ellipse([1, 0, 14, 7], rgba("#c0302c"))
            pen.rectangle([5, 5, 10, 9], rgba(BONE))
            for x, y in ((4, 2), (8, 1), (11, 3)):
                pen.point((x, y), rgba(BONE))

    return blocky(16, 10, draw)


def pad(up):
    def draw(pen):
        pen.rectangle([0, 1, 11, 2], rgba("#5ad8e0"))
        pen.point((5 if up else 6, 0), rgba(BONE))
        pen.point((6 if up else 5, 0), rgba(BONE))

    image = blocky(12, 3, draw)
    return image if up else image.transpose(Image.Transpose.FLIP_TOP_BOTTOM)


def plain(colour, size=(4, 4)):
    return Image.new("RGBA", size, rgba(colour))


def text(words, colour=AMBER, size=40):
    font = ImageFont.truetype(MONO, size)
    width = int(font.getlength(words)) + 8
    image = Image.new("RGBA", (width, size + 12), (0, 0, 0, 0))
    ImageDraw.Draw(image).text((4, 4), words, rgba(colour), font, stroke_width=2, stroke_fill=rgba("#3a1c00"))
    return image


def heart():
    rows = ["0110110", "1111111", "1111111", "0111110", "0011100", "0001000"]

    def draw(pen):
        for y, line in enumerate(rows):
            for x, bit in enumerate(line):
                if bit == "1":
                    pen.point((x, y), rgba("#e04848"))

    return blocky(7, 6, draw)


def moor():
    """The background: a night moor in three bands of hills that repeat, wide enough for a whole run's drift."""
    width_units, height_units = 14, 2.4
    width, height = int(width_units * 32), int(height_units * 32)
    rng = np.random.default_rng(7)
    image = Image.new("RGBA", (width, height), rgba(NIGHT))
    pen = ImageDraw.Draw(image)
    for y in range(height):
        mix = y / height
        colour = tuple(int(a * (1 - mix) + b * mix) for a, b in zip(rgba(NIGHT)[:3], rgba(SKY)[:3]))
        pen.line([(0, y), (width, y)], colour + (255,))
    for _ in range(60):
        pen.point((int(rng.integers(0, width)), int(rng.integers(0, height // 2))), rgba(BONE))
    pen.ellipse([width * 0.7, 8, width * 0.7 + 14, 22], rgba(BONE))
    for band, (colour, base, rise) in enumerate(((HEATHER, 0.55, 10), ("#3e3350", 0.68, 7), (MOSS, 0.8, 5))):
        xs = np.arange(width + 1)
        ridge = base * height - rise * (np.sin(xs / (17 + band * 5)) + 0.5 * np.sin(xs / (7 + band)))
        points = [(0, height)] + [(int(x), int(y)) for x, y in zip(xs, ridge)] + [(width, height)]
        pen.polygon(points, rgba(colour))
    return image, width_units, height_units


def marquee():
    """The lit sign over the cabinet's screen, 0.6 x 0.14 m: the name in amber over the moor at night, a running child
    at either end. Drawn on a grid of 150 x 35 and blown up four times, as the screen's own pixels are."""
    width, height = 150, 35
    small = Image.new("RGBA", (width, height), rgba(NIGHT))
    pen = ImageDraw.Draw(small)
    for y in range(height):
        mix = y / height
        colour = tuple(int(a * (1 - mix) + b * mix) for a, b in zip(rgba(NIGHT)[:3], rgba(SKY)[:3]))
        pen.line([(0, y), (width, y)], colour + (255,))
    rng = np.random.default_rng(11)
    for _ in range(26):
        pen.point((int(rng.integers(2, width - 2)), int(rng.integers(2, 14))), rgba(BONE))
    xs = np.arange(width + 1)
    for colour, base, rise, period in ((HEATHER, 27, 2.5, 9), (MOSS, 31, 1.5, 5)):
        ridge = base - rise * (np.sin(xs / period) + 0.5 * np.sin(xs / (period * 0.37)))
        pen.polygon([(0, height)] + [(int(x), int(y)) for x, y in zip(xs, ridge)] + [(width, height)], rgba(colour))
    # The name, drawn without smoothing so that its pixels stay square.
    pen.fontmode = "1"
    font = ImageFont.truetype(MONO, 15)
    words = "MOOR RUNNER"
    left = (width - font.getlength(words)) / 2
    for dx, dy in ((-1, 0), (1, 0), (0, -1), (0, 1), (1, 1)):
        pen.text((left + dx, 6 + dy), words, rgba("#3a1c00"), font)
    pen.text((left, 6), words, rgba(AMBER), font)
    # A child at each end, heads small: runo runs in from the left, nevo from the right.
    for child, x, flip in (("runo", 5, False), ("nevo", width - 17, True)):
        face = head(child, 2, 0).resize((12, 12), Image.Resampling.NEAREST)
        small.alpha_composite(face.transpose(Image.Transpose.FLIP_LEFT_RIGHT) if flip else face, (x, 14))
    # A frame of lamps round the edge, every other one lit.
    for x in range(0, width, 4):
        for y in (0, height - 1):
            pen.point((x, y), rgba(BONE if (x // 4) % 2 else AMBER))
    for y in range(0, height, 4):
        for x in (0, width - 1):
            pen.point((x, y), rgba(BONE if (y // 4) % 2 else AMBER))
    return small.resize((width * 4, height * 4), Image.Resampling.NEAREST)


def outline_image(runs, solid_below):
    """One picture of the whole track's ground or ceiling, in track units from x -2."""
    left, right = -2, TRACK_END + 4
    width = int((right - left) * PIXELS_PER_UNIT / 4)
    height = int(2.4 * PIXELS_PER_UNIT / 4)
    image = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    pen = ImageDraw.Draw(image)

    def pixel(x, y):
        return ((x - left) * PIXELS_PER_UNIT / 4, (1.2 - y) * PIXELS_PER_UNIT / 4)

    for run in runs:
        edge = [pixel(x, y) for x, y in run]
        far = height if solid_below else 0
        pen.polygon(edge + [(edge[-1][0], far), (edge[0][0], far)], rgba(PEAT))
        pen.line(edge, rgba(MOSS), 2)
    image = image.resize((width * 4, height * 4), Image.Resampling.NEAREST)
    return image, right - left, 2.4, (left + right) / 2


def save(image, name):
    image.save(FOLDER / f"{name}.png", optimize=True)


def sprite_size(image):
    """Track units: every sprite is drawn at the same 48 pixels a unit."""
    return [round(image.width / PIXELS_PER_UNIT, 4), round(image.height / PIXELS_PER_UNIT, 4)]


def write_track(sizes):
    """The flat world's terrain and hazards, as a template of the arcade's layer."""
    lines = [
        "# Written by tools/interface/arcade.py from its layout: change the layout there and run it again.",
        "# The Moor Runner's track, in its flat world: the ground's and the ceiling's outlines, and the hazards.",
        "layer: ArcadeGame",
        "children:",
    ]

    def points(run):
        return "[" + ", ".join(f"[{x:g}, {y:g}]" for x, y in run) + "]"

    for index, run in enumerate(GROUND_RUNS):
        lines.append(f"  - {{name: Ground{index}, tag: ArcadeGame_Terrain, layer: ArcadeGame, components: "
                     f"[{{EdgeCollider2D: {{points: {points(run)}}}}}]}}")
    for index, run in enumerate(CEILING_RUNS):
        lines.append(f"  - {{name: Ceiling{index}, tag: ArcadeGame_Terrain, layer: ArcadeGame, components: "
                     f"[{{EdgeCollider2D: {{points: {points(run)}}}}}]}}")
    for name, (size, centre) in sizes.items():
        lines.append(f"  - {{name: {name}Picture, layer: ArcadeGame, position: [{centre:g}, 0, 0.2], components: "
                     f"[{{SpriteRenderer: {{sprite: ui/arcade/{name.lower()}.png, size: {size}}}}}]}}")
    for index, (kind, x, width) in enumerate(HAZARDS):
        name = f"{kind.title().replace('_', '')}{index}"
        if kind in ("spikes", "spikes_hanging"):
            hanging = kind == "spikes_hanging"
            y = CEILING - SPIKE_HEIGHT / 2 if hanging else GROUND + SPIKE_HEIGHT / 2
            picture = f"spikes_{'hanging_' if hanging else ''}{round(width * 10)}"
            lines.append(
                f"  - {{name: {name}, tag: ArcadeGame_Traps, layer: ArcadeGame, position: [{x:g}, {y:g}, 0.1], "
                f"components: [{{BoxCollider2D: {{size: [{width:g}, {SPIKE_HEIGHT:g}]}}}}, "
                f"{{SpriteRenderer: {{sprite: ui/arcade/{picture}.png, size: [{width:g}, 0.125]}}}}]}}")
        elif kind == "mushroom":
            y = GROUND + MUSHROOM_HEIGHT / 2
            lines += [
                f"  - name: {name}",
                "    tag: ArcadeGame_Setas",
                "    layer: ArcadeGame",
                f"    position: [{x:g}, {y:g}, 0.1]",
                "    components:",
                f"      - BoxCollider2D: {{size: [{width:g}, {MUSHROOM_HEIGHT:g}]}}",
                "      - SetaBehaviour: {seta_normal: Normal, seta_aplastada: Squashed}",
                "    children:",
                "      - {name: Normal, layer: ArcadeGame, position: [0, 0, 0], components: "
                "[{SpriteRenderer: {sprite: ui/arcade/mushroom.png, size: [0.34, 0.2]}}]}",
                "      - {name: Squashed, layer: ArcadeGame, active: false, position: [0, -0.02, 0], components: "
                "[{SpriteRenderer: {sprite: ui/arcade/mushroom_squashed.png, size: [0.34, 0.2]}}]}",
            ]
        else:
            up = kind == "pad_up"
            y = GROUND + PAD_HEIGHT / 2 if up else CEILING - PAD_HEIGHT / 2
            lines.append(
                f"  - {{name: {name}, tag: ArcadeGame_Terrain, layer: ArcadeGame, position: [{x:g}, {y:g}, 0.1], "
                f"components: [{{BoxCollider2D: {{size: [{width:g}, {PAD_HEIGHT:g}]}}}}, "
                f"{{GravityInversor: {{gravityDirection: [0, {1 if up else -1}]}}}}, "
                f"{{SpriteRenderer: {{sprite: ui/arcade/{kind}.png, size: [0.25, 0.0625]}}}}]}}")
    TRACK_TEMPLATE.write_text("\n".join(lines) + "\n")


def main():
    FOLDER.mkdir(parents=True, exist_ok=True)
    for character in DIGITS:
        save(digit(character), f"digit_{character}")
    for body, child in enumerate(("runo", "nevo", "daru")):
        for frame in range(7):
            save(head(child, frame, body), f"runner{body}_head_{frame}")
            save(foot(frame, True), f"runner{body}_front_{frame}")
            save(foot(frame, False), f"runner{body}_back_{frame}")
    for child in CHILDREN:
        save(head(child, 0, 1), f"child_{child}")
    widths = {round(width * 10) for kind, _, width in HAZARDS if kind.startswith("spikes")}
    for tenths in widths:
        save(spikes(tenths / 10), f"spikes_{tenths}")
        save(spikes(tenths / 10, True), f"spikes_hanging_{tenths}")
    save(mushroom(False), "mushroom")
    save(mushroom(True), "mushroom_squashed")
    save(pad(True), "pad_up")
    save(pad(False), "pad_down")
    save(plain("#000000"), "black")
    save(heart(), "heart")
    save(text("MOOR RUNNER", AMBER, 44), "title")
    save(text("PRESS USE TO RUN", BONE, 24), "press_use")
    save(text("BEST RUNS", BONE, 22), "best_runs")
    save(marquee(), "marquee")
    background, _, _ = moor()
    save(background, "moor")
    sizes = {}
    for name, runs, below in (("Ground", GROUND_RUNS, True), ("Ceiling", CEILING_RUNS, False)):
        image, width, height, centre = outline_image(runs, below)
        save(image, name.lower())
        sizes[name] = ([round(width, 3), height], centre)
    write_track({name: (f"[{size[0]:g}, {size[1]:g}]", centre) for name, (size, centre) in sizes.items()})


if __name__ == "__main__":
    main()
