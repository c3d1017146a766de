"""Things of the yard and the moor."""
import numpy as np

from .mesh import box, lathe, loft, lump, prop, rod, slab, tube, unit
from .parts import span


@prop
def dead_tree(m):
    """Leans with the wind, to +X. The trunk is about 0.3 in radius."""
    lots = np.random.RandomState(8)

    def grow(start, heading, length, radius, depth):
        path = [np.array(start, float)]
        for _ in range(3):
            path.append(path[-1] + heading * length / 3)
            heading = unit(heading + lots.normal(0, .24, 3) + (.07, .06, 0))
        m.add("bark", tube(path, radius * np.linspace(1, .62 if depth else .1, 4), (3, 4, 5, 8)[depth]))
        for i in range(3 if depth else 0):
            sideways = unit(np.cross(heading, lots.normal(size=3))) * (.35, 1, 1.1)[i]
            grow(path[3 - i // 2], unit(heading + sideways), length * .72, radius * (.62, .48, .42)[i], depth - 1)
    grow((0, 0, 0), np.array([0, 1., 0]), 2.3, .27, 3)
    root = tube([(.05, .55, 0), (.27, .14, 0), (.75, -.04, .1)], (.15, .13, .03), 5)
    m.add("bark", *(root.turn(y=angle) for angle in (10, 85, 150, 215, 290)))


@prop
def rock(m):
    """Partly buried."""
    m.add("stone", lump(1.7, 1.3, 1.3, 1, 40).at(y=.3), lump(.8, .6, .7, 2).at(.7, .12, .45),
          lump(.4, .3, .4, 3).at(-.7, .05, .5))


@prop
def grass_tuft(m):
    lots = np.random.RandomState(4)
    for i in range(16):
        height, lean = lots.uniform(.3, .6), lots.uniform(.08, .35)
        sections = ((.013, 0, .03), (.011, height * .6, .03 + lean * .3), (0, height, .03 + lean))
        blade = loft([[(-w, y, z), (0, y, z + w), (w, y, z)] for w, y, z in sections], 170)
        m.add("straw" if i % 3 else "moss", blade.turn(y=i * 137.5))


@prop
def coal_heap(m):
    lots = np.random.RandomState(6)
    m.add("coal", lathe([(.95, 0), (.6, .28), (.25, .58), (0, .66)], 9, 10))
    for i in range(55):
        radius, size = np.sqrt(i / 55), lots.uniform(.16, .3)
        m.add("coal", lump(size, size, size, i, 9).at(radius, max(.74 * (1 - radius) - .03, .04)).turn(y=i * 137.5))


@prop
def chimney_stack(m):
    """Smoke at (0, 16, 0)."""
    shaft = lathe([(1.2, 3), (.8, 15), (.85, 16), (.6, 16), (.6, 15)], 8, 30)
    m.add("brick", (span(1.3, (0, 3), 1.3) + shaft).coursed())
    m.add("stone", span(1.42, (2.9, 3.2), 1.42, .1), span(1.4, (0, .4), 1.4, .06),
          lathe([(.8, 14.7), (1.12, 15.1), (1.12, 15.35), (.8, 15.5)], 8, 30))
    m.add("iron", *(lathe([(1.33 - y / 30, y), (1.325 - y / 30, y + .15)], 8, 30) for y in (6, 9, 12)))


@prop
def weathervane(m):
    """Origin at the foot of its spindle; the arrow, 1.1 m up, points to +Z."""
    from .mesh import rod, slab
    m.add("iron", rod((0, 0, 0), (0, 1.3, 0), .02), rod((0, 1.1, -.45), (0, 1.1, .45), .012),
          slab([(-.12, 0), (.12, 0), (0, .2)], .01).turn(x=90).at(0, 1.1, .42),
          slab([(-.16, 0), (.16, 0), (.1, .22), (-.1, .22)], .01).turn(x=-90).at(0, 1.1, -.4),
          rod((-.18, .95, 0), (.18, .95, 0), .008), rod((0, .95, -.18), (0, .95, .18), .008))


@prop
def water_butt(m):
    """A coopered butt under a downpipe, full to y 0.95 with green rain water; its tap faces +Z at y 0.25. The
    downpipe runs up from its lid at z -0.2, to lie along a wall at z -0.4."""
    from .mesh import disc, rod
    m.add("wood", lathe([(0, 0), (.34, 0), (.38, .5), (.34, 1), (.31, 1), (.345, .5), (.3, .03), (0, .03)], 14, 30))
    m.add("iron", *(lathe([(.35 + .035 * (1 - abs(y - .5) * 2), y), (.35 + .035 * (1 - abs(y - .5) * 2), y + .04)], 14)
                    for y in (.12, .45, .84)),
          tube([(0, .25, .3), (0, .25, .39), (0, .2, .42)], .018), tube([(0, 1.0, -.2), (0, 1.3, -.2), (0, 1.5, -.4),
                                                                         (0, 3.2, -.4)], .04))
    m.add("slurry", disc(.34, 14).turn(x=-90).at(y=.95))


@prop
def flat_cap(m):
    """The gamekeeper's tweed cap, to sit on the Warden's head: origin at the middle of its band, peak to +Z."""
    m.add("cloth", lathe([(.105, 0), (.11, .03), (.095, .06), (.05, .08), (0, .085)], 14).scale(1, 1, 1.1))
    m.add("cloth", slab([(-.09, 0), (.09, 0), (.06, .07), (-.06, .07)], .012).turn(x=90).at(0, .012, .09))


@prop
def dog_bowl(m):
    """A tin bowl on the ground, 0.26 across; what is poured in it lies at y 0.04."""
    m.add("tin", lathe([(0, 0), (.1, 0), (.13, .06), (.12, .065), (.09, .01), (0, .01)], 14))


@prop
def kennel(m):
    """A plank kennel 1.2 x 1.1 x 1.4, its open front to +Z, under a pitched roof; its pen's bars stand in front of
    it from z 0.7 to 2.1, the gate in the middle of the front (x -0.45 to 0.45) hinged at x -0.45."""
    m.add("dark_wood", box(1.2, .9, .06).at(0, .45, -.67), box(.06, .9, 1.4).at(-.57, .45, 0),
          box(.06, .9, 1.4).at(.57, .45, 0), box(.5, .7, .06).at(-.35, .35, .67), box(.5, .7, .06).at(.35, .35, .67),
          box(1.3, .05, .9).turn(z=28).at(-.33, 1.12, 0), box(1.3, .05, .9).turn(z=-28).at(.33, 1.12, 0))
    m.add("iron", *(rod((x, 0, 2.1), (x, 1, 2.1), .015, 5) for x in np.arange(-.6, .61, .15) if abs(x) > .46),
          *(rod((x, 0, z), (x, 1, z), .015, 5) for x in (-.6, .6) for z in np.arange(.8, 2.11, .15)),
          rod((-.6, 1, 2.1), (.6, 1, 2.1), .02), rod((-.6, 1, .7), (-.6, 1, 2.1), .02), rod((.6, 1, .7), (.6, 1, 2.1), .02))


@prop
def kennel_gate(m):
    """Hinge. The pen's barred gate, 0.9 x 1: its leaf extends to +X from the hinge."""
    m.add("iron", *(rod((x, .02, 0), (x, 1, 0), .015, 5) for x in np.arange(.05, .9, .15)),
          rod((0, 1, 0), (.9, 1, 0), .02), rod((0, .05, 0), (.9, .05, 0), .02))
