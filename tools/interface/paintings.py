"""The night paintings: the pumping station behind the menu, and the Warden on the moor for loading."""

import numpy as np

from fields import blur, fractal, over, smooth, tint, to_image
from pen import Pen, arc_points, bend

SIZE = WIDTH, HEIGHT = 1920, 1080
Y, X = np.mgrid[:HEIGHT, :WIDTH].astype(np.float32)
INK, MIST, MOONLIGHT, AMBER = (5, 8, 12), (74, 92, 110), (178, 194, 205), (255, 172, 72)


def canvas(width=2):
    """A pen that works in the painting's pixels."""
    return Pen(SIZE, 1, width, 2)


def sky(moon_x, moon_y, seed):
    """A moon behind banks of cloud, which are lit on the edges that face it."""
    distance = np.hypot(X - moon_x, Y - moon_y)
    light = np.exp(-distance / 330)
    picture = tint(np.ones_like(X), (8, 13, 22)) + tint(light, (92, 112, 130)) + tint(smooth(250, 800, Y), (17, 24, 31))
    picture += tint(np.exp(-distance / 85), (110, 108, 95))
    seas = 1 - 0.16 * smooth(-0.4, 1.3, fractal(SIZE, (44, 44), 7, 4))
    picture = over(picture, tint(seas, (236, 234, 216)), smooth(64, 61, distance))
    for layer, cell in enumerate(((520, 130), (700, 210))):
        cloud = fractal(SIZE, cell, seed + layer, 7, 0.56) - 1.3 * np.exp(-(distance / 130) ** 2)
        cloud += 1.7 * np.exp(-((Y - moon_y - 52 + 0.1 * (X - moon_x)) / 24) ** 2 - (distance / 300) ** 2) * (1 - layer)
        slope_y, slope_x = np.gradient(blur(cloud, 4))
        facing = (slope_x * (X - moon_x) + slope_y * (Y - moon_y)) / (distance + 40)
        shade = tint(np.ones_like(X), (9, 13, 21)) + tint(light * (0.2 + 0.34 * smooth(1.3, -0.2, cloud)), MOONLIGHT)
        shade += tint(light * np.clip(facing * 5, -0.04, 0.25), MOONLIGHT)
        picture = over(picture, shade, 0.86 * smooth(-0.35, 1, cloud) * smooth(800, 520, Y))
    return picture


def ridge(picture, heights, colour, seed, relief=10):
    """Land below a skyline that passes through evenly spaced heights."""
    line = blur(np.interp(X[0], np.linspace(0, WIDTH, len(heights)), heights), 70)
    line = line + relief * fractal((WIDTH, 2), (300, 300), seed, 8)[0]
    heather = 1 + 0.13 * fractal(SIZE, (170, 22), seed + 1, 5, 0.75)
    return over(picture, tint(heather, colour), smooth(-1, 1.5, Y - line))


def fog(picture, level, depth, strength, seed):
    """A drifting bank of mist, brightest below the moon."""
    drift = fractal(SIZE, (520, 75), seed, 6)
    bank = np.exp(-((Y - level + 14 * drift) / depth) ** 2) * np.clip(0.7 + 0.26 * drift, 0, 2)
    return over(picture, MIST, strength * bank * (0.35 + 0.65 * np.exp(-((X - 1350) / 650) ** 2)))


def shine(picture, source, strength=1.0):
    """Lamplight, and its halo in the damp air."""
    halo = tint(0.55 * blur(source, 7) + strength * 1.5 * blur(source, 48), AMBER)
    return over(picture, AMBER, source) + halo * 0.7


def arch(pen, x, top, bottom, half):
    """A round-headed opening."""
    return pen.fill(*arc_points(x, top + half, half, 180, 360), x + half, bottom, x - half, bottom)


def station_outline():
    """The silhouette: boiler house, engine hall, tower and chimney."""
    pen = canvas().fill(985, 860, 985, 690, 972, 690, 1030, 632, 1190, 632, 1190, 860).block(1060, 612, 1150, 634)
    pen.fill(1048, 614, 1066, 600, 1144, 600, 1162, 614).block(1008, 622, 1018, 660).block(1005, 618, 1021, 624)
    pen.fill(1180, 860, 1180, 548, 1166, 548, 1166, 536, 1320, 418, 1474, 536, 1474, 548, 1460, 548, 1460, 860)
    pen.line(1320, 420, 1320, 380).dot(1320, 404, 5)
    for x in (1182, 1458):
        pen.block(x - 11, 500, x + 11, 860).fill(x - 15, 502, x, 462, x + 15, 502).dot(x, 461, 3)
    pen.block(1470, 450, 1570, 860).block(1462, 440, 1578, 454).fill(1468, 442, 1502, 362, 1538, 362, 1572, 442)
    for x in range(1502, 1540, 9):
        pen.line(x, 362, x, 349)
    pen.line(1502, 355, 1538, 355).line(1520, 360, 1520, 318)
    pen.line(1500, 326, 1540, 322).fill(1492, 327, 1503, 320, 1504, 331).fill(1528, 323, 1544, 313, 1546, 329)
    pen.fill(1628, 700, 1644, 205, 1686, 205, 1702, 700).block(1616, 660, 1714, 860).block(1610, 652, 1720, 664)
    pen.fill(1643, 226, 1632, 204, 1632, 194, 1641, 192, 1642, 176, 1688, 176, 1689, 192, 1698, 194, 1698, 204, 1687,
             226)
    for y, half in ((252, 26), (400, 31), (550, 36)):
        pen.block(1665 - half, y, 1665 + half, y + 6)
    pen.line(1684, 178, 1684, 152, width=1.5).fill(1560, 860, 1560, 690, 1760, 690, 1822, 742, 1810, 742, 1810, 860)
    return pen.line(1570, 600, 1596, 600, 1604, 608, 1604, 700, width=9).mask()


def station(picture):
    """The station in brick, rimmed by the moon, with one window alight."""
    body = station_outline()
    courses = (Y % 6 < 1) | ((X + 7 * (Y // 6 % 2)) % 14 < 1)
    wall = (1 + 0.13 * fractal(SIZE, (30, 110), 21, 5, 0.8)) * (1 - 0.2 * courses)
    wall *= 1 - 0.4 * (((X < 1172) & (Y < 692)) | ((X > 1466) & (X < 1580) & (Y < 442)) | ((X > 1570) & (Y > 690)))
    wall *= 1 + 0.4 * smooth(1665, 1630, X) * (X > 1612) * (Y < 652)
    picture = over(picture, tint(wall, (14, 18, 24)), body)
    trim, glass, bars = canvas(3), canvas(), canvas(2.4)
    trim.line(1182, 540, 1320, 434, 1458, 540).line(1192, 562, 1448, 562).line(1192, 760, 1448, 760)
    trim.line(987, 692, 1170, 692).line(1472, 456, 1570, 456).line(1472, 580, 1568, 580).arc(1320, 505, 29)
    trim.line(1194, 545, 1194, 850).line(1446, 545, 1446, 850).line(1612, 655, 1718, 655)
    windows = [(x, 590, 735, 24) for x in (1240, 1320, 1400)] + [(x, 720, 785, 14) for x in (1025, 1080, 1135)]
    windows += [(1502, 485, 550, 10), (1538, 485, 550, 10), (1520, 625, 705, 15)]
    for x, top, bottom, half in windows:
        arch(glass, x, top, bottom, half)
        trim.arc(x, top + half, half + 6, 180, 360).line(x - half - 5, bottom + 3, x + half + 5, bottom + 3)
        for offset in ((-8, 8) if half > 20 else (0,)):
            bars.line(x + offset, top, x + offset, bottom)
        for y in range(top + half, bottom, 20):
            bars.line(x - half, y, x + half, y)
    glass.dot(1320, 505, 23)
    bars.line(1297, 505, 1343, 505).line(1320, 482, 1320, 528).arc(1320, 505, 11)
    panes = glass.mask() * (1 - bars.mask())
    picture = over(picture, (34, 43, 54), 0.6 * trim.mask() * body)
    picture = over(picture, (3, 4, 7), glass.mask())
    picture = over(picture, (40, 53, 67), panes * smooth(-0.8, 1.8, fractal(SIZE, (20, 24), 22, 2)) * 0.7)
    picture = over(picture, MOONLIGHT, 0.2 * np.clip(body - np.roll(body, (2, 2), (0, 1)), 0, 1))
    watcher = canvas().dot(1404, 684, 8).line(1392, 680, 1416, 680, width=3)
    watcher.fill(1386, 736, 1389, 699, 1404, 690, 1419, 699, 1422, 736)
    lit = panes * (np.abs(X - 1400) < 26) * (0.35 + 0.6 * smooth(580, 720, Y)) * (1 - 0.9 * blur(watcher.mask(), 1))
    return shine(picture, lit)


def branch(pen, random, x, y, angle, length, width):
    """A wind-bent limb and everything that grows from it."""
    for _ in range(3):
        angle += random.uniform(-0.3, 0.3) - 0.035
        end = x + np.sin(angle) * length / 3, y - np.cos(angle) * length / 3
        pen.line(x, y, *end, width=width)
        (x, y), width = end, width * 0.9
    if width > 0.7:
        for side in (-1, 1):
            branch(pen, random, x, y, angle + side * random.uniform(0.2, 0.7), length * random.uniform(0.6, 0.85),
                   width * random.uniform(0.75, 0.95))


def foreground(picture, seed):
    """A leaning fence and tussocks of grass."""
    random, pen, last = np.random.RandomState(seed), canvas(1.6), None
    for index in range(9):
        x, y, height = 760 + 75 * index + 9 * index ** 2, 945 + 9 * index, 52 + 9 * index
        top = x + random.uniform(-0.13, 0.13) * height, y - height
        pen.line(x, y + 40, *top, width=4 + index)
        for drop in (8, 0.4 * height) if last else ():
            pen.line(*bend(last[0], last[1] + drop, (last[0] + x) / 2, top[1] + drop + 22, top[0], top[1] + drop))
        last = top
    for x, y in zip(random.uniform(0, WIDTH, 420), random.uniform(985, 1115, 420)):
        for _ in range(12):
            height, lean = random.uniform(0.2, 0.75) * (y - 900), random.uniform(-0.8, 0.4)
            root, tip = x + random.normal(0, 13), (x + lean * height, y - height * 0.9)
            pen.fill(*bend(root - 1.5, y, root, y - height * 0.7, *tip),
                     *bend(*tip, root + 2, y - height * 0.7, root + 2, y))
    return over(picture, (3, 5, 8), pen.mask())


def finish(picture):
    """Darken the left and the corners, and add grain against banding."""
    shade = (0.5 + 0.5 * smooth(250, 1100, X)) * (1 - 0.5 * smooth(0.6, 1.6,
                                                                   np.hypot((X - 1150) / 960, (Y - 520) / 560)))
    return to_image(picture * shade[..., None] + np.random.RandomState(5).normal(0, 1.2, (HEIGHT, WIDTH, 1)))


def menu_background():
    """The station on its rise. All of it lies within rows 108 to 972, the part that a 20:9 screen shows."""
    picture = ridge(sky(1400, 268, 11), (690, 660, 715, 740, 700, 670), (24, 33, 44), 31)
    picture = ridge(fog(picture, 745, 70, 0.65, 41), (750, 790, 780, 810, 790, 770), (15, 21, 29), 33)
    picture = fog(station(fog(picture, 800, 50, 0.5, 42)), 835, 52, 0.5, 43)
    tree = canvas()
    branch(tree, np.random.RandomState(4), 800, 880, 0, 66, 14)
    picture = ridge(over(picture, (8, 11, 16), tree.mask()), (900, 890, 860, 835, 828, 850), (10, 14, 19), 35, 5)
    picture = ridge(fog(picture, 900, 52, 0.45, 44), (960, 965, 940, 955, 965, 970), INK, 37, 4)
    return finish(fog(foreground(picture, 8), 1010, 60, 0.1, 45))


def loading_background():
    """The Warden on his round, small against the moor, with his lantern."""
    picture = ridge(sky(1270, 330, 17), (640, 680, 650, 700, 660, 690), (24, 33, 44), 51)
    picture = ridge(fog(picture, 720, 75, 0.75, 52), (770, 740, 770, 790, 760, 780), (16, 22, 30), 53)
    picture = fog(picture, 790, 70, 0.7, 54)
    pen = canvas()
    branch(pen, np.random.RandomState(9), 1770, 875, 0.12, 135, 27)
    pen.dot(1380, 672, 13).fill(*arc_points(1380, 664, 14, 180, 360), 1406, 675, 1380, 670, 1356, 669)
    pen.line(1372, 680, 1363, 688, width=10)
    pen.fill(*bend(1374, 682, 1352, 690, 1354, 725), 1346, 806, 1380, 811, 1424, 801,
             *bend(1408, 735, 1414, 690, 1388, 680))
    pen.line(1361, 702, 1343, 733, 1320, 738, width=13).line(1402, 702, 1417, 738, 1419, 766, width=13)
    pen.line(1419, 766, 1432, 812, width=5).line(*arc_points(1434, 819, 7, 120, 400), width=4)
    pen.line(1368, 800, 1362, 848, 1351, 850, width=15).line(1396, 800, 1403, 850, width=15)
    pen.arc(1317, 747, 6).fill(1307, 758, 1317, 749, 1327, 758).block(1308, 776, 1326, 781)
    figure = pen.mask()
    picture = ridge(over(picture, (6, 9, 13), figure), (900, 880, 885, 855, 846, 865), (9, 13, 18), 55, 3)
    reach = np.exp(-np.hypot(X - 1317, Y - 767) / 55)
    picture += tint(reach * (0.3 * (1 - 0.7 * figure) + 0.8 * np.clip(figure - np.roll(figure, 2, 1), 0, 1)), AMBER)
    picture = shine(picture, canvas().block(1310, 759, 1324, 775).mask(), 3)
    picture = ridge(fog(picture, 890, 50, 0.4, 56), (965, 950, 945, 960, 965, 970), INK, 57, 4)
    return finish(foreground(picture, 12))
