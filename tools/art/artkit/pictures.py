"""Textures that do not tile: the sky, particles, decals, posters and the atlas of small details."""
import numpy as np
from PIL import Image, ImageDraw, ImageFont
from scipy import ndimage

from .materials import PICTURE_CELLS, SWATCHES
from .paint import (SIZE, TEXTURES, U, V, grime, mix, mottled, noise, random, shade, step, texture, to_image, with_alpha)

RADIUS = 2 * np.hypot(U - .5, V - .5)
INK, PAPER, RED, WHITE = (44, 38, 36), (204, 192, 160), (150, 44, 34), (255, 255, 255)


@texture()
def night_sky():
    """Equirectangular, 1024x512; the moon is at U 0.62, 32 degrees up."""
    v, u = (np.mgrid[:SIZE, :SIZE * 2] + .5) / np.array([SIZE, SIZE * 2])[:, None, None]
    height, moon_height = (.5 - v) * np.pi, np.radians(32)
    moon = np.arccos(np.sin(height) * np.sin(moon_height)
                     + np.cos(height) * np.cos(moon_height) * np.cos((u - .62) * 2 * np.pi))
    glow = np.exp(-moon * 4)

    def wide(features, stretch=1):
        return noise(features, stretch, 1.6, SIZE * 2)
    sky = mix((36, 46, 62), (10, 15, 30), step(height, 0, .8)) + shade((70, 80, 96), glow)
    sky += shade((150, 155, 170), (random.rand(*u.shape) > .9975) * random.rand(*u.shape) ** 2 * np.cos(height) ** 2)
    sky = mix(sky, shade((222, 226, 216), 1 + .07 * wide(50)), 1 - step(moon, .046, .054))
    cloud = wide(5, .3)
    lit = shade((120, 128, 140), glow * (1.3 - step(cloud, 0, 1.6))) + shade((30, 36, 48), 1 - .16 * cloud)
    sky = mix(sky, lit, step(cloud, -.5, .8) * step(moon, .02, .16) * (1 - step(height, 1.1, 1.5)))
    return mix(sky, (9, 12, 15), 1 - step(height - .035 - .014 * noise(3, 1, 2.4, SIZE * 2)[0], -.004, .004))


@texture("png", (64, 64))
def particle_dot():
    """Soft white dot, with alpha."""
    return with_alpha(WHITE, (1 - step(RADIUS, 0, 1)) ** 1.5)


@texture("png", (128, 128))
def smoke_puff():
    """Pale puff, with alpha."""
    return with_alpha(mottled((220, 220, 220)), (1 - step(RADIUS, .1, 1)) * step(noise(4), -2.5, 1.5))


@texture("png", (64, 64))
def spark():
    """Four-pointed glint, with alpha."""
    star = np.exp(-np.abs((U - .5) * (V - .5)) * 260) * (1 - step(RADIUS, 0, 1))
    return with_alpha(mix((255, 200, 120), WHITE, star), star)


@texture("png", (256, 256))
def damp_stain():
    """Wall decal, with alpha."""
    spread = 1 - step(RADIUS + .13 * noise(12, 7) + .08 * noise(6), .2, .85)
    return with_alpha(mottled((42, 46, 30), .2), .8 * spread * (1 - step(RADIUS, .8, 1)))


@texture("png", (256, 256))
def puddle():
    """Floor decal, with alpha."""
    shore = RADIUS + .11 * noise(3, 1, 2.6)
    water = mix(shade((46, 58, 68), 1 + .15 * noise(3, .4, 3)), (22, 24, 22), step(shore, .5, .66))
    return with_alpha(water, .82 * (1 - step(shore, .6, .76)) * (1 - step(RADIUS, .9, 1)))


@texture(size=(256, 256))
def rug():
    """Props: the threadbare rug."""
    x, y = np.abs(U - .5), np.abs(V - .5)
    border, lattice = np.maximum(x, y), np.abs(U * 14 % 1 - .5) + np.abs(V * 14 % 1 - .5)
    image = mix((124, 52, 46), (58, 68, 88), ((border > .37) | ((x + y) * 9 % 2 > 1.3) & (x + y < .4)) * 1.)
    thread = (np.abs(lattice - .3) < .06) | (np.abs(np.abs(border - .425) - .055) < .008) | (x + y < .06)
    return grime(mix(mix(image, (176, 150, 104), thread * .7), (134, 120, 98), .7 * step(noise(9), 0, 2.5)), .2, 1)


def sheet(colour=PAPER):
    image = Image.new("RGB", (SIZE, SIZE), colour)
    return image, ImageDraw.Draw(image)


def aged(image):
    edges = step(np.maximum(np.abs(U - .5), np.abs(V - .5)) + .015 * noise(9), .42, .54)
    return grime(mix(shade(np.array(image), 1 + .035 * noise(30)), (104, 80, 48), .6 * edges), .18)


def circle(pen, x, y, radius, **style):
    pen.ellipse((x - radius, y - radius, x + radius, y + radius), **style)


def spoke(pen, degrees, inner, outer, width, colour=INK, centre=(256, 256)):
    direction = np.array([np.sin(np.radians(degrees)), -np.cos(np.radians(degrees))])
    pen.line([tuple(centre + direction * r) for r in (inner, outer)], colour, width)


def scribble(pen, top, lines, colour=INK, spacing=36):
    """Lines of illegible handwriting."""
    for y in range(top, top + lines * spacing, spacing):
        x = 56
        while x < 400:
            end = x + random.randint(30, 75)
            pen.line([(t + random.randint(-3, 4), y + random.randint(-8, 8)) for t in range(x, end, 4)], colour, 3)
            x = end + 16


@texture()
def poster_engine():
    """Blueprint of the beam engine."""
    image, pen = sheet((58, 84, 124))
    line = (200, 212, 220)
    for shape in ((20, 20, 492, 492), (50, 360, 460, 385), (75, 240, 145, 360), (232, 130, 262, 360)):
        pen.rectangle(shape, outline=line, width=3)
    pen.line([(110, 240), (110, 130), (247, 85), (385, 95), (247, 140), (110, 130)], line, 3)
    pen.line([(385, 95), (410, 250), (375, 280)], line, 4)
    for radius in (95, 82, 12):
        circle(pen, 375, 280, radius, outline=line, width=3)
    for angle in range(0, 360, 45):
        spoke(pen, angle, 12, 82, 3, line, (375, 280))
    scribble(pen, 420, 2, line)
    return aged(image)


@texture()
def poster_plan():
    """Survey of the reservoir and its mains."""
    image, pen = sheet()
    land = noise(2, 1, 3.2) + RADIUS * 3
    contours = mix(np.array(image), (140, 106, 70), .8 * (land * 2 % 1 < .1))
    image = to_image(mix(contours, (104, 134, 146), 1. * (land < np.quantile(land, .15))))
    pen = ImageDraw.Draw(image)
    pen.line([(256, 256), (330, 380), (410, 380), (410, 480)], RED, 6)
    pen.rectangle((385, 360, 440, 400), INK)
    pen.rectangle((20, 20, 492, 492), outline=INK, width=4)
    pen.polygon([(70, 45), (55, 115), (70, 100), (85, 115)], INK)
    return aged(image)


@texture(size=(256, 256))
def poster_danger():
    """Electrical warning."""
    image, pen = sheet()
    pen.polygon([(256, 30), (476, 385), (36, 385)], RED)
    pen.polygon([(256, 95), (415, 352), (97, 352)], (212, 176, 70))
    pen.polygon([(272, 155), (212, 265), (254, 260), (232, 342), (305, 228), (262, 234)], INK)
    scribble(pen, 425, 2)
    return aged(image)


def dial():
    image, pen = sheet()
    pen.arc((50, 50, 462, 462), -20, 45, RED, 44)
    for i, angle in enumerate(range(-135, 136, 15)):
        spoke(pen, angle, 185 if i % 3 else 155, 220, 9)
    spoke(pen, -50, -50, 185, 16)
    circle(pen, 256, 256, 26, fill=INK)
    return aged(image)


def clock():
    image, pen = sheet()
    circle(pen, 256, 256, 232, outline=INK, width=8)
    for angle in range(0, 360, 30):
        spoke(pen, angle, 165, 220, 12 if angle % 90 else 26)
    spoke(pen, 82, -25, 115, 22)
    spoke(pen, 264, -35, 185, 13)
    return aged(image)


def keys():
    """Twelve keys with stroked numerals."""
    strokes = {"1": "bf", "2": "abdcef", "3": "abdcdfe", "4": "acdbf", "5": "bacdfe", "6": "baefdc", "7": "abf",
               "8": "cabfecd", "9": "dcabfe", "0": "abfea", "-": "cd", "=": "cdfe"}
    image, pen = sheet(INK)
    for i, key in enumerate("123456789-0="):
        x, y = i % 3 * 170, i // 3 * 128
        pen.rounded_rectangle((x + 16, y + 12, x + 154, y + 116), 20, PAPER)
        corners = ["abcdef".index(c) for c in strokes[key]]
        pen.line([(x + 62 + c % 2 * 46, y + 32 + c // 2 * 32) for c in corners], INK, 12)
    return np.array(image)


def note():
    image, pen = sheet((222, 212, 184))
    scribble(pen, 70, 9, spacing=44)
    return aged(image)


def books():
    image, pen = sheet(INK)
    for x in range(0, SIZE, 43):
        pen.rectangle((x + 3, 0, x + 40, SIZE), SWATCHES[random.choice(["crimson", "navy", "moss", "amber", "tan"])])
        for y, depth in ((50, 12), (random.randint(110, 170), 60), (440, 12)):
            pen.rectangle((x + 8, y, x + 35, y + depth), (180, 152, 92))
    return aged(image)


def label():
    image, pen = sheet(RED)
    pen.rectangle((0, 130, SIZE, 380), PAPER)
    for x in (128, 384):
        pen.ellipse((x - 50, 165, x + 50, 345), SWATCHES["moss"])
    return aged(image)


@texture()
def details():
    """Props: atlas of dials, labels and plain colours."""
    ticking = aged(to_image(mix((176, 168, 146), (98, 106, 118), 1. * (U * 12 % 1 < .3))))
    drawn = dict(dial=dial(), clock=clock(), keys=keys(), note=note(), books=books(), label=label(),
                 danger=poster_danger(), ticking=ticking)
    atlas = Image.new("RGB", (SIZE, SIZE))
    for i, name in enumerate(PICTURE_CELLS):
        atlas.paste(to_image(drawn[name]).resize((128, 128), Image.LANCZOS), (i % 4 * 128, i // 4 * 128))
    for i, colour in enumerate(SWATCHES.values()):
        atlas.paste(to_image(mottled(colour)).resize((128, 86), Image.LANCZOS), (i % 4 * 128, 256 + i // 4 * 85))
    return np.array(atlas)


# The name boards over the station's doorways: each names the room beyond it, in English and below in Spanish.
ROOM_NAMES = {
    "hall": ("Engine hall", "Sala de máquinas"),
    "boiler_room": ("Boiler room", "Sala de calderas"),
    "store": ("Store", "Almacén"),
    "workshop": ("Workshop", "Taller"),
    "office": ("Foreman's office", "Oficina del capataz"),
    "linen_room": ("Linen room", "Lencería"),
    "quarters": ("Keeper's quarters", "Vivienda del guarda"),
    "control_room": ("Control room", "Sala de control"),
    "loft": ("Loft", "Desván"),
}
BOARD_FONT = "/usr/share/fonts/opentype/ebgaramond/EBGaramond12-Bold.otf"
ENAMEL, CREAM = (26, 52, 58), (226, 214, 178)


def board_lettering(english, spanish):
    """The board's rule, arrows and names as a mask, 1024x256: each name between two arrows pointing ahead, through
    the doorway under the board, so that it reads as the way to that room, not as the name of the room one is in."""
    width, height = 1024, 256
    mask = Image.new("L", (width, height), 0)
    pen = ImageDraw.Draw(mask)
    pen.rounded_rectangle((14, 14, width - 15, height - 15), 22, outline=255, width=8)
    for middle in (86, width - 86):
        pen.polygon(((middle, 46), (middle + 46, 112), (middle + 17, 112), (middle + 17, 210), (middle - 17, 210),
                     (middle - 17, 112), (middle - 46, 112)), 255)
    for text, size, middle in ((english, 124, 106), (spanish, 64, 196)):
        font = ImageFont.truetype(BOARD_FONT, size)
        while font.getlength(text) > width - 290:
            size -= 4
            font = ImageFont.truetype(BOARD_FONT, size)
        pen.text((width / 2, middle), text, 255, font, anchor="mm")
    return np.array(mask, dtype=float) / 255


def name_board(english, spanish):
    """Enamel board, 4:1, cream letters on dark green within a cream rule; chipped at the edges."""
    width, height = 1024, 256
    pixels = mix(np.full((height, width, 3), ENAMEL, dtype=float), CREAM, board_lettering(english, spanish))
    chips = (random.rand(height, width) > .9994).astype(float)
    chips = ndimage.binary_dilation(chips, iterations=3) * 1.
    edge = np.zeros((height, width))
    edge[:10], edge[-10:], edge[:, :10], edge[:, -10:] = 1, 1, 1, 1
    pixels = mix(pixels, (58, 52, 46), np.clip(chips * (edge + .15), 0, 1))
    grain = random.normal(size=(height, width))[..., None]
    return np.clip(pixels * (1 + .03 * grain), 0, 255)


def board_of(english, spanish):
    def draw():
        return name_board(english, spanish)
    draw.__doc__ = f"Name board, 512x128: {english} / {spanish}."
    return draw


def board_letters_of(english, spanish):
    def draw():
        return with_alpha(CREAM, board_lettering(english, spanish))
    draw.__doc__ = f"Name board's letters, arrows and rule alone, 1024x256 with alpha: {english} / {spanish}."
    return draw


for _room, (_english, _spanish) in ROOM_NAMES.items():
    TEXTURES[f"board_{_room}.jpg"] = (board_of(_english, _spanish), (512, 128))
    TEXTURES[f"board_{_room}_letters.png"] = (board_letters_of(_english, _spanish), None)


# The drowned engineer's pumping log: six pages, read two at a time as the book lies open on the control room's
# table. His hand is in English, the station's second language under it in a smaller hand, as on the name boards.
HAND = "/usr/share/fonts/opentype/ebgaramond/EBGaramond12-Italic.otf"
PRINT = "/usr/share/fonts/opentype/ebgaramond/EBGaramond12-Regular.otf"
PAGE = (512, 672)
INK_BLUE, FADED = (34, 40, 70), (96, 92, 104)


def page_sheet():
    image = Image.new("RGB", PAGE, (214, 202, 168))
    pen = ImageDraw.Draw(image)
    for y in range(96, PAGE[1] - 30, 36):  # the ruled lines of the log
        pen.line([(28, y), (PAGE[0] - 28, y)], (170, 176, 184), 1)
    pen.line([(66, 30), (66, PAGE[1] - 30)], (196, 128, 120), 2)
    return image, pen


def page_aged(image, stains=1.):
    """Foxing, a water line at the foot and darkened edges, on a page of any size."""
    pixels = np.array(image, float)
    height, width = pixels.shape[:2]
    y, x = (np.mgrid[:height, :width] + .5) / np.array([height, width])[:, None, None]
    blotch = ndimage.gaussian_filter(random.normal(size=(height, width)), 18, mode="wrap")
    blotch /= blotch.std()
    edge = step(np.maximum(np.abs(x - .5), np.abs(y - .5)), .4, .52)
    tide = step(y + .03 * np.sin(x * 19) + .02 * blotch, .86 - .1 * stains, .9 - .1 * stains) * stains
    pixels = mix(pixels * (1 + .04 * blotch[..., None]), (150, 124, 86), .5 * edge + .35 * tide)
    spots = ndimage.binary_dilation(random.rand(height, width) > .9993, iterations=2) * .5
    return mix(pixels, (140, 104, 64), spots)


def write(pen, x, y, english, spanish=None, size=30, colour=INK_BLUE, width=396):
    """A note in his hand, wrapped to `width`, with its Spanish beneath; returns the line under it."""
    for text, font_size, tone in ((english, size, colour), (spanish, int(size * .72), FADED)):
        if not text:
            continue
        font = ImageFont.truetype(HAND, font_size)
        line = ""
        for word in text.split():
            if line and font.getlength(f"{line} {word}") > width:
                pen.text((x, y), line, tone, font, stroke_width=1, stroke_fill=tone)
                y, line = y + font_size * 1.2, word
            else:
                line = f"{line} {word}".strip()
        # A broad nib, so that the hand still reads where the page is seen small.
        pen.text((x, y), line, tone, font, stroke_width=1, stroke_fill=tone)
        y += font_size * 1.35
    return y


def readings(pen, top, rows, remarks):
    """Rows of the log's figures: the date, the engine's hours and strokes, the gauge, and a remark."""
    font = ImageFont.truetype(HAND, 28)
    heads = ImageFont.truetype(PRINT, 18)
    for x, head in ((74, "Date / Fecha"), (190, "Hrs"), (244, "Strokes"), (334, "lb/in²"), (404, "")):
        pen.text((x, top), head, INK, heads)
    y = top + 36
    for day, (hours, strokes, gauge, remark) in zip(rows, remarks):
        for x, text in ((74, day), (194, hours), (246, strokes), (338, gauge), (396, remark)):
            pen.text((x, y + 6), text, INK_BLUE, font, stroke_width=1, stroke_fill=INK_BLUE)
        y += 36
    return y


def log_page(number, draw):
    def page():
        random.seed(number)
        image, pen = page_sheet()
        draw(image, pen)
        pen.text((PAGE[0] - 52, PAGE[1] - 44), str(number), FADED, ImageFont.truetype(PRINT, 20))
        return page_aged(image, .3 + .14 * number)
    return page


def log_cover(image, pen):
    pen.text((256, 120), "PUMPING LOG", INK, ImageFont.truetype(BOARD_FONT, 54), anchor="mm")
    pen.text((256, 172), "Registro de bombeo", FADED, ImageFont.truetype(PRINT, 32), anchor="mm")
    pen.line([(120, 206), (392, 206)], INK, 2)
    pen.text((256, 250), "Moor Waterworks · No. 2 Engine", INK, ImageFont.truetype(PRINT, 26), anchor="mm")
    pen.text((256, 290), "Estación del páramo · Máquina n.º 2", FADED, ImageFont.truetype(PRINT, 20), anchor="mm")
    write(pen, 90, 380, "Engineer in charge: T. Hale", "Maquinista a cargo: T. Hale", 36)
    circle(pen, 380, 540, 62, outline=RED, width=5)
    pen.text((380, 540), "PASSED", RED, ImageFont.truetype(BOARD_FONT, 26), anchor="mm")


def log_figures(image, pen):
    days = ["6 Nov", "7 Nov", "8 Nov", "9 Nov", "10 Nov", "11 Nov", "12 Nov"]
    rows = [("9", "4010", "58", ""), ("11", "4870", "66", "all well"), ("8", "3650", "55", ""),
            ("12", "5230", "70", "rain"), ("12", "5310", "71", "rain"), ("13", "5720", "74", "culvert!"),
            ("14", "6040", "78", "")]
    y = readings(pen, 40, days, rows)
    write(pen, 80, y + 30, "Nine days of rain. The culvert fills faster than No. 2 can clear it.",
          "Nueve días de lluvia. La alcantarilla se llena más deprisa de lo que la máquina la vacía.", 36)


def log_warden(image, pen):
    days = ["13 Nov", "14 Nov", "15 Nov"]
    rows = [("15", "6330", "80", "no sleep"), ("16", "6710", "82", ""), ("16", "6650", "81", "")]
    y = readings(pen, 40, days, rows)
    y = write(pen, 80, y + 24, "The new keeper walks the floors all night with his lantern. I keep my things in "
              "my locker in the corridor now.",
              "El nuevo guarda recorre los pisos toda la noche con su farol. Guardo mis cosas en mi taquilla del "
              "pasillo.", 36)
    write(pen, 80, y + 10, "He listens. Walk softly.", "Escucha. Camina sin ruido.", 38, RED)


def log_cocks(image, pen):
    y = write(pen, 80, 40, "The laundry cocks under the linen room's sink: turn them in the order of the duty "
              "board's tags.", "Las llaves bajo el fregadero de la lencería: en el orden de las chapas del cuadro "
              "de turnos.", 34)
    for i, x in enumerate((110, 210, 310, 410)):  # the four cocks on their pipe, as he sketched them
        pen.line([(x - 40, y + 90), (x + 40, y + 90)], INK, 10)
        pen.ellipse((x - 16, y + 74, x + 16, y + 106), outline=INK, width=4)
        cock_drawing(pen, i, x, y + 52, 30, INK_BLUE)
    write(pen, 80, y + 140, "Right, and the meter shows the loft's code, its stuck wheels blank. Wrong, and the "
          "pipes groan.", "Bien, y el contador muestra el código del desván. Mal, y las tuberías gimen.", 34)


def log_flood(image, pen):
    y = write(pen, 80, 44, "17 Nov. Water in the boiler room. He stood at the door of the quarters and watched "
              "me.", "17 nov. Agua en la sala de calderas. Me miró desde la puerta de la vivienda.", 36)
    y = write(pen, 80, y + 20, "If I do not come back, my coat is in my locker, with a letter for my sister.",
              "Si no vuelvo, mi abrigo está en mi taquilla, con una carta para mi hermana.", 36)
    for i in range(5):  # ink run where the page got wet
        x = 120 + 70 * i + random.randint(-20, 20)
        pen.line([(x, y + 20), (x + random.randint(-6, 6), y + 90 + random.randint(0, 50))], (70, 74, 110), 3)


def log_last(image, pen):
    y = write(pen, 80, 60, "The key of my locker is behind the photograph in the back of this book.",
              "La llave de mi taquilla está detrás de la fotografía, al final de este libro.", 42)
    write(pen, 80, y + 40, "Take it.", "Cógela.", 56, RED)
    for angle in (20, 70, 130):
        spoke(pen, angle, 10, 60, 3, (70, 74, 110), (380, 560))


def cock_drawing(pen, which, x, y, size, colour=INK, width=5):
    """The handle of each laundry cock, seen from the front: a tee, a lever, a wheel and a square key."""
    s = size
    if which == 0:
        pen.line([(x - s, y - s * .6), (x + s, y - s * .6)], colour, width + 3)
        pen.line([(x, y - s * .6), (x, y + s * .4)], colour, width)
    elif which == 1:
        pen.line([(x, y + s * .4), (x + s * 1.1, y - s * .7)], colour, width + 3)
        circle(pen, x + s * 1.1, y - s * .7, s * .18, fill=colour)
    elif which == 2:
        circle(pen, x, y - s * .2, s * .8, outline=colour, width=width)
        for angle in (0, 60, 120):
            spoke(pen, angle, -s * .8, s * .8, width - 1, colour, (x, y - s * .2))
    else:
        pen.rectangle((x - s * .45, y - s * .9, x + s * .45, y), outline=colour, width=width)
        pen.rectangle((x - s * .15, y - s * .6, x + s * .15, y - s * .3), fill=colour)


for _number, _draw in enumerate((log_cover, log_figures, log_warden, log_cocks, log_flood, log_last)):
    _page = log_page(_number + 1, _draw)
    _page.__doc__ = f"Page {_number + 1} of the engineer's pumping log, 384x504."
    TEXTURES[f"logbook_page_{_number + 1}.jpg"] = (_page, (384, 504))


@texture(size=(256, 192))
def photograph():
    """The engineer's photograph, 4:3: the crew of No. 2 before the engine, faded and creased."""
    image = Image.new("RGB", (SIZE, 384), (200, 190, 168))
    pen = ImageDraw.Draw(image)
    pen.rectangle((22, 22, SIZE - 23, 361), (120, 108, 92))
    pen.rectangle((22, 250, SIZE - 23, 361), (84, 76, 66))
    pen.line([(60, 80), (200, 40), (340, 70)], (66, 58, 50), 16)  # the beam
    circle(pen, 380, 170, 80, outline=(66, 58, 50), width=14)
    for i, x in enumerate((110, 190, 270, 350, 430)):  # five men in a row
        tone = (48, 42, 38) if i != 2 else (70, 64, 58)
        circle(pen, x, 170, 20, fill=(176, 160, 138))
        pen.rounded_rectangle((x - 32, 192, x + 32, 330), 16, tone)
    pixels = np.array(image, float).mean(2, keepdims=True) * (1.05, .95, .78)
    crease = np.zeros(pixels.shape[:2])
    crease[:, 300:304] = .4
    return mix(pixels, (232, 226, 210), crease) * (1 + .05 * random.normal(size=pixels.shape[:2]))[..., None]


@texture(size=(512, 384))
def duty_board():
    """The office's duty board, 4:3: the laundry cocks drawn in a row, each with a hook for its brass tag below."""
    image = Image.new("RGB", (SIZE * 2, 768), (46, 40, 34))
    pen = ImageDraw.Draw(image)
    pen.rectangle((30, 30, SIZE * 2 - 31, 737), (206, 196, 164))
    pen.text((512, 100), "DUTY BOARD · LAUNDRY MAIN", INK, ImageFont.truetype(BOARD_FONT, 56), anchor="mm")
    pen.text((512, 160), "Cuadro de turnos · tubería del lavadero", FADED, ImageFont.truetype(PRINT, 36),
             anchor="mm")
    for slot, which in enumerate(DUTY_BOARD_ORDER):
        x = 152 + slot * 240
        cock_drawing(pen, which, x, 380, 64, INK, 9)
        pen.text((x, 470), "Turn / Gira", FADED, ImageFont.truetype(PRINT, 26), anchor="mm")
        circle(pen, x, 560, 12, fill=(120, 96, 50))
    return np.array(image.resize((SIZE, 384), Image.LANCZOS), float)


# The cocks' drawings on the duty board from the left, by handle: the wheel, the tee, the square key, the lever.
DUTY_BOARD_ORDER = (2, 0, 3, 1)
