"""Tiling textures: walls and floors (one repeat is two metres), then the materials of props."""
import numpy as np

from .paint import U, V, blur, cells, courses, cracks, grime, mix, mottled, noise, relief, shade, step, texture

SMALL = (256, 256)


def masonry(layout, colours, mortar, joint, rounding, roughness):
    """Blocks of two blended colours, set in mortar."""
    edge, lot = layout
    face = shade(mix(*colours, (lot + 1) / 2), 1 + .09 * np.sin(lot * 40) + .06 * noise(12) + .03 * noise(90))
    image = mix(mottled(mortar, .14), face, step(edge, joint - .7, joint + .7))
    return relief(image, step(edge, joint - 1, joint + rounding) + roughness * noise(14))


def grain(colour, lot=0):
    rings = np.sin(noise(4, 9, 2.4) * 9 + lot * 30)
    return shade(colour, 1 + .06 * rings + .08 * noise(70, 25) + .06 * noise(4) + .13 * lot)


def boards(colour, count):
    edge, lot = (layer.T for layer in courses(1, count, .375, .15))
    nails = np.hypot((U * count * 2 % 1 - .5) / count / 2, (V * 4 % 1 - .12) / 4) < .003
    image = mix(grain(colour, lot), (34, 28, 24), np.maximum(1 - step(edge, .4, 1.8), nails * .8))
    return relief(image, step(edge, 0, 3), .6)


def flaking(coat, under, bare):
    """A coat peeling off what is under it; `bare` runs from 0 (half gone) to 2 (nearly whole)."""
    wear = noise(6, 1.4)
    stained = mix(coat, under, .35 * step(wear, bare - .8, bare))
    gone = step(wear, bare, bare + .1)
    return relief(mix(stained, under, gone), 1 - gone, .5)


@texture()
def brick():
    """Red brick with salt bloom."""
    image = masonry(courses(9, 26, .5), ((118, 68, 54), (162, 98, 70)), (128, 120, 106), 1.5, 2, .1)
    return grime(mix(image, (180, 172, 158), .35 * step(noise(5), .8, 2.4)))


@texture()
def wall_tile():
    """Glazed cream-green wall tiles, a few fallen."""
    edge, lot = layout = courses(8, 16, .5, .15)
    image = masonry(layout, ((164, 178, 156), (186, 188, 164)), (84, 82, 70), 1.1, 4, .01)
    image = mix(image, mottled((112, 104, 90), .14), (lot > .95) * step(edge, 0, 3))
    return grime(shade(image, 1 - .45 * cracks()))


@texture()
def plaster():
    """Limewash peeling from plaster."""
    image = flaking(mottled((176, 170, 148), .035), mottled((136, 122, 104)), 1.1)
    return grime(shade(image, 1 - .5 * cracks()), .3)


@texture()
def wallpaper():
    """Faded stripes and flowers."""
    x, y = U * 8 % 1 - .5, (V * 8 + np.floor(U * 8) * .5) % 1 - .5
    radius, angle = np.hypot(x * 1.35, y), np.arctan2(x * 1.35, y)
    petals = step(.25 + .08 * np.cos(angle * 6) + .05 * np.cos(angle * 2) - radius, 0, .03) * step(radius, .05, .08)
    pattern = np.maximum(petals, np.abs(np.abs(x) - .43) < .02)
    paper = mix(mottled((112, 126, 108), .04), (168, 160, 124), pattern * (.3 + .45 * step(noise(4), -1.5, 1)))
    return grime(flaking(paper, mottled((158, 146, 122)), 1.75))


@texture()
def concrete():
    """Cracked concrete."""
    return grime(relief(mottled((140, 138, 130), .05), .07 * noise(40) - cracks()), .25, 1)


@texture()
def flagstone():
    """Worn stone flags."""
    image = masonry(courses(3, 4, .5, .8), ((122, 122, 116), (146, 138, 120)), (62, 62, 50), 2, 5, .14)
    return grime(shade(image, 1 - .5 * cracks()), .25, 1)


@texture()
def chequer_tile():
    """Cream and oxblood floor tiles."""
    edge, lot = courses(8, 8, 0, .25)
    tiles = mix(mottled((178, 168, 144), .05), mottled((104, 62, 54)), (np.floor(U * 8) + np.floor(V * 8)) % 2)
    image = mix((58, 52, 46), shade(tiles, 1 + .08 * lot), step(edge, .4, 1.6))
    return grime(relief(image, step(edge, 0, 3) - cracks(), .6), .35, 1)


@texture()
def floorboards():
    """Nailed boards, running along V."""
    return grime(boards((136, 104, 72), 12), .22, 2)


@texture()
def ceiling_boards():
    """Whitewashed boards."""
    return grime(flaking(boards((158, 152, 134), 16), grain((116, 98, 76)), 1.2), .3, 1)


@texture()
def tread_plate():
    """Riveted iron floor plates."""
    x, y = U * 24 % 1 - .5, V * 24 % 1 - .5
    x = x * (1 - 2 * ((np.floor(U * 24) + np.floor(V * 24)) % 2))
    edge, _ = courses(2, 2, 0, .1)
    tread = step(1 - np.hypot((x + y) / .75, (x - y) / .22), 0, .5) * step(edge, 8, 10)
    rivets = np.hypot(U * 8 % 1 - .5, V * 8 % 1 - .5) < .05
    image = mix(mottled((112, 114, 116)), rust(), .7 * step(noise(4), .2, 1.8))
    return relief(image, tread * .7 + step(edge, 0, 3) * 1.5 + rivets * .5)


@texture()
def cobbles():
    """Mossy cobbles."""
    return grime(masonry(cells(12, 16, .22), ((112, 116, 120), (146, 138, 124)), (58, 62, 44), 2, 8, .05), .25, 1)


@texture()
def moor_grass():
    """Rough grass and mud."""
    blades = np.maximum(noise(70, 6), noise(70, .3) - .6)
    grass = shade(mix((86, 102, 58), (138, 128, 78), step(noise(7), -1, 1.5)), .92 + .18 * blades)
    return mix(grass, relief(mottled((98, 82, 62)), .2 * noise(20)), step(noise(4) - .4 * blades, .3, 1.2))


@texture()
def stone_wall():
    """Gritstone rubble wall."""
    return grime(masonry(cells(5, 10), ((116, 116, 110), (152, 142, 122)), (76, 74, 64), 2.2, 7, .18), .3)


@texture()
def slate():
    """Roof slates, lapping down V."""
    image = masonry(courses(8, 10, .5), ((92, 100, 114), (116, 120, 128)), (44, 46, 52), .8, 2, .08)
    return grime(shade(image, .6 + .45 * step(V * 10 % 1, 0, .4)), .25)


@texture()
def dark_water():
    """Still water with scum."""
    ripples = noise(7, .5, 3)
    image = mix(shade((40, 62, 64), 1 + .12 * ripples), (86, 112, 116), .4 * (1 - step(np.abs(ripples), 0, .25)))
    return mix(image, (74, 86, 56), .6 * step(noise(6), 1, 2))


@texture()
def rust():
    """Scaly rust."""
    image = mix(mottled((98, 70, 56), .1), mottled((146, 88, 50), .1), step(noise(8, 2), -1, 1.5))
    return relief(image, .12 * noise(30))


@texture()
def painted_iron():
    """Engine-green paint, rusting through."""
    return grime(flaking(mottled((86, 112, 98), .05), rust(), 1.45), .3)


@texture()
def wood():
    """Bare timber, grain along V."""
    return grime(grain((146, 114, 80)), .2)


@texture(size=SMALL)
def red_iron():
    """Props: chipped red paint."""
    return grime(flaking(mottled((148, 60, 48), .05), iron(), 1.3), .2)


@texture(size=SMALL)
def iron():
    """Props: cast iron."""
    return mix(mottled((88, 90, 94)), rust(), .75 * step(noise(6), .3, 1.9))


@texture(size=SMALL)
def steel():
    """Props: scratched steel."""
    return grime(shade(mottled((164, 168, 172), .05), 1 + .04 * noise(80, 30)), .25, 1)


@texture(size=SMALL)
def brass():
    """Props: tarnished brass."""
    return mix(mottled((178, 146, 80)), (92, 112, 84), .55 * step(noise(6), .5, 2.2))


@texture(size=SMALL)
def enamel():
    """Props: stained white enamel."""
    return grime(flaking(mottled((202, 198, 180), .025), iron(), 2), .25)


@texture(size=SMALL)
def rock():
    """Props: stone with lichen."""
    image = mix(mottled((134, 132, 124)), (146, 152, 104), .6 * step(noise(12), .9, 1.4))
    return relief(image, .25 * noise(8) - cracks())


@texture(size=SMALL)
def sackcloth():
    """Props: hessian."""
    return grime(shade(mottled((158, 136, 98)), 1 + .14 * np.sin(U * 128 * np.pi) * np.sin(V * 128 * np.pi)), .3, 1)


@texture(size=SMALL)
def leather():
    """Props: creased leather."""
    return relief(mottled((104, 76, 56), .1), .15 * noise(20, .4))


@texture()
def oilskin():
    """Props: wet, creased oilskin."""
    folds = noise(9, 6, 2.6)
    image = shade(mottled((96, 90, 62), .06), 1 + .13 * folds)
    sheen = step(blur(np.roll(folds, 4, 1) - folds, 1), .3, .9)
    return grime(relief(mix(image, (164, 162, 132), .35 * sheen), -cracks(), .5), .42)
