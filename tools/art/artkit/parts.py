"""Shapes that several families of props are assembled from."""
import numpy as np

from .mesh import arc, boss, box, disc, join, lathe, ring, stud, tube


def span(x, y, z, bevel=0):
    """A box between (low, high) limits on each axis; a single number means from minus it to plus it."""
    limits = np.array([(-axis, axis) if np.isscalar(axis) else axis for axis in (x, y, z)])
    return box(*np.ptp(limits, axis=1), bevel).at(*limits.mean(1))


def frame(width, height, bar, depth, bevel=0):
    """A rectangular frame about the origin, facing +Z."""
    rail = box(width - 2 * bar, bar, depth, bevel).at(y=(height - bar) / 2)
    return box(bar, height, depth, bevel).at((width - bar) / 2).mirrored() + rail + rail.scale(y=-1)


def corners(shape, x, z):
    return (shape.at(x, 0, z) + shape.at(x, 0, -z)).mirrored()


def around(shape, count, axis="z"):
    return join(shape.turn(**{axis: 360 * i / count}) for i in range(count))


def both_faces(shape):
    return shape + shape.scale(z=-1)


def rivets(start, end, count, radius=.014):
    return join(stud(radius).at(*point) for point in np.linspace(start, end, count))


def turned_leg(height, radius):
    profile = [(.5, 0), (.7, .08), (.55, .12), (1, .62), (.6, .7), (1.05, .75), (.7, .79), (1, .83), (1, 1)]
    return lathe([(r * radius, y * height) for r, y in profile], 6, 70)


def pull(width):
    """A D-shaped handle sticking out to +Z."""
    return tube([(-width / 2, 0, 0), (-width * .4, 0, .035), (width * .4, 0, .035), (width / 2, 0, 0)], .008, 4)


def handwheel(radius):
    """A five-spoked wheel about Z."""
    spoke = tube([(0, 0, -.1 * radius), (radius * .5, radius * .12, 0), (radius, 0, 0)], radius * .075, 4)
    return ring(radius, radius * .11, 16) + around(spoke, 5) + boss(radius * .22, radius * .35, 6).at(z=-radius * .25)


def gear(radius, teeth, depth):
    tooth = box(radius * 3 / teeth, radius * 5 / teeth, depth * .9).at(0, radius, depth / 2)
    return boss(radius, depth, teeth) + around(tooth, teeth)


def gauge(m, radius, x, y, z, rim="brass", face="dial"):
    """Adds a dial facing +Z."""
    case = lathe([(radius * 1.15, 0), (radius * 1.15, .05), (radius * 1.04, .06), (radius * .95, .045)], 14)
    m.add(rim, case.turn(x=90).at(x, y, z), disc(radius * 1.15).turn(y=180).at(x, y, z))
    m.add(face, disc(radius).at(x, y, z + .046))


def flange(radius):
    """A bolted pipe flange whose face is at Y = 0."""
    plate = lathe([(0, 0), (radius, 0), (radius, .03), (0, .03)], 10)
    return plate + around(stud(.016).turn(x=-90).at(radius - .022, .03), 6, "y")


def bottle_shape(sides):
    return lathe([(0, 0), (.034, 0), (.038, .01), (.038, .15), (.03, .18), (.014, .205), (.013, .255), (.017, .258),
                  (.017, .272), (0, .272)], sides)


def spanner(length):
    """An open spanner lying in the XY plane."""
    return box(.022, length, .01) + tube(arc(.024, 135, 405), .01, 4).at(y=length / 2 + .02)
