"""What the player can carry: real size, with the origin at the centre."""
import numpy as np

from .mesh import Shape, arc, ball, boss, box, card, cylinder, disc, lathe, lump, prop, ring, rod, slab, tube
from .parts import around, both_faces, bottle_shape, handwheel, span


def key(m, material, bow, length):
    m.add(material, bow, rod((0, .015, 0), (0, length, 0), .005), cylinder(.008, .008, 6).at(y=.03),
          span((0, .014), (length - .032, length - .006), .002),
          *(span((.014, .026), (length - y, length - y + .009), .002) for y in (.032, .015)))
    m.centre()


@prop
def key_brass(m):
    """Item. Bit at +Y."""
    key(m, "brass", around(ring(.011, .0035, 8, 4).at(y=.013), 3), .1)


@prop
def key_iron(m):
    """Item. Bit at +Y."""
    key(m, "steel", ring(.022, .005, 10, 4).scale(x=1.25).at(y=-.005), .135)


@prop
def bottle(m):
    """Item."""
    m.add("bottle_green", bottle_shape(10))
    m.add("note", lathe([(.039, .05), (.039, .125)]))
    m.add("tan", cylinder(.01, .015, 6).at(y=.27))
    m.centre()


@prop
def tin_can(m):
    """Item."""
    m.add("steel", lathe([(0, 0), (.041, 0), (.039, .006), (.039, .104), (.041, .11), (.036, .11), (.036, .105),
                          (0, .105)], 12))
    m.add("label", lathe([(.0405, .012), (.0405, .098)], 12))
    m.centre()


@prop
def tally(m):
    """Item. A brass tally token, its faces to -Z and +Z."""
    m.add("brass", lathe([(0, 0), (.02, 0), (.022, .002), (.022, .004), (.02, .006), (0, .006)], 16).turn(x=90))
    m.centre()


@prop
def mug(m):
    """Item."""
    m.add("enamel", lathe([(0, 0), (.038, 0), (.043, .01), (.043, .09), (.039, .09), (.037, .01), (0, .01)], 12))
    m.add("navy", ring(.041, .003, 12, 4).turn(x=90).at(y=.09), tube(arc(.028, -95, 95), .005, 5).at(.043, .048))
    m.centre()


@prop
def fuse(m):
    """Item."""
    m.add("ivory", cylinder(.022, .09).at(y=-.045))
    m.add("crimson", lathe([(.023, -.012), (.023, .012)]))
    m.add("brass", *(cylinder(.025, .026).at(y=y) for y in (-.065, .039)))


@prop
def valve_wheel(m):
    """Item. Axis along Z."""
    m.add("red", handwheel(.18))
    m.add("brass", boss(.022, .02, 6).at(z=.012))


def crank_arm(m):
    m.add("steel", boss(.03, .06, 6), box(.036, .28, .018, .005).at(0, .13, .05),
          boss(.025, .03, 8).at(0, .26, .035))


def crank_grip(m):
    grip = lathe([(0, 0), (.016, 0), (.024, .06), (.021, .115), (0, .125)], 8)
    m.add("wood", grip.turn(x=90).at(0, .26, .08))
    m.add("brass", boss(.019, .02, 8).at(0, .26, .065), boss(.008, .04, 6).at(0, .26, .03))


@prop
def crank_handle(m):
    """Item. The wooden grip, along Z."""
    crank_grip(m)
    m.centre()


@prop
def crank_shaft(m):
    """Item. The arm and its socket."""
    crank_arm(m)
    m.centre()


@prop
def crank(m):
    """Item. The mouth of the socket is at (0, -0.13, -0.1), facing -Z."""
    crank_arm(m)
    crank_grip(m)
    m.centre()


def jaws(m):
    blade = slab([(.001, .17), (.036, .16), (.044, .24), (.028, .3), (.011, .315), (.001, .25)], .014)
    m.add("steel", blade.mirrored(), rod((.02, .18, 0), (.028, .11, 0), .012).mirrored())
    m.add("iron", box(.085, .034, .024, .005).at(y=.215), boss(.009, .036, 6).at(.023, .215, -.018).mirrored())


def handles(m):
    m.add("red", tube([(.012, .14, 0), (.034, .09, 0), (.03, .02, 0), (.07, -.18, 0)], .012).mirrored())
    m.add("iron", rod((.067, -.165, 0), (.094, -.3, 0), .018, 8).mirrored(), boss(.02, .032, 8).at(0, .13, -.016))


@prop
def cutter_jaws(m):
    """Item."""
    jaws(m)
    m.centre()


@prop
def cutter_handles(m):
    """Item."""
    handles(m)
    m.centre()


@prop
def bolt_cutters(m):
    """Item. Jaws at +Y."""
    jaws(m)
    handles(m)
    m.centre()


@prop
def crowbar(m):
    """Item. Claw at +Y."""
    hook = arc(.055, 0, 140, 5) + (-.055, .26, 0)
    m.add("red", tube([(0, -.26, 0), *hook], .012))
    m.add("steel", tube([(0, -.25, 0), (.004, -.29, 0), (.025, -.34, 0)], (.012, .014, .003), 4),
          both_faces(tube([hook[-1], hook[-1] + (-.035, -.045, .011)], (.012, .003), 4)))
    m.centre()


@prop
def taser(m):
    """Item. Fires along +Z from (0, 0.05, 0.13); the grip is at (0, -0.03, -0.09)."""
    m.add("black", box(.032, .12, .045, .01).turn(x=14).at(0, -.06, -.04),
          tube(arc(.025, 170, 370), .003, 4).turn(y=90).at(0, -.015, .01))
    m.add("yellow", box(.046, .055, .15, .011).at(0, .015, .01))
    m.add("copper", *(ring(.02, .005, 8, 4).at(0, .015, z) for z in (.092, .106, .12)))
    m.add("steel", boss(.016, .05, 8).at(0, .015, .08), rod((.01, .015, .12), (.017, .015, .18), .003, 4).mirrored())
    m.add("lens", box(.02, .012, .004).at(0, .02, -.066))
    m.centre()


def trap(m, jaw_angle):
    jaw = tube(arc(.17, 0, 180, 9), .01, 4)
    for angle in np.linspace(-72, 72, 7):
        jaw += lathe([(.016, 0), (0, .045)], 3).turn(x=-90).at(y=.168).turn(z=angle)
    m.add("steel", both_faces(jaw.turn(x=jaw_angle).at(0, .025, .012)))
    m.add("rust", span(.2, (0, .012), .022), cylinder(.06, .01).at(y=.016),
          tube([(.17, .008, 0), (.29, .01, 0), (.3, .03, 0), (.17, .05, 0)], .011, 4).mirrored())
    m.centre()


@prop
def trap_open(m):
    """Item. Lies flat."""
    trap(m, 88)


@prop
def trap_closed(m):
    """Item."""
    trap(m, 3)


@prop
def diary(m):
    """Item. Upright, its cover facing +Z."""
    m.add("leather", both_faces(span(.075, .105, (.012, .017), .002)), span((.068, .079), .105, .017, .004))
    m.add("ivory", span(.069, .099, .012))
    m.add("note", card(.08, .05).at(0, .04, .0178))
    m.add("brass", span((-.078, -.045), .012, .019, .002))


@prop
def metal_detector(m):
    """Item. Origin on the shaft under the dial, which faces +Y; the grip rises behind it, from (0, 0.02, -0.06), and
    the coil is at (0, -0.8, 0). detector_needle goes at (0, 0.025, 0.03) and swings about Y."""
    m.add("steel", rod((0, -.79, 0), (0, .02, 0), .012), rod((0, .02, 0), (0, .02, -.06), .01))
    m.add("rubber", ring(.1, .012, 14, 4).turn(x=90).at(y=-.8), cylinder(.095, .008, 14).at(y=-.805),
          rod((0, .02, -.06), (0, .17, -.06), .018))
    m.add("black", box(.12, .04, .12, .006).at(0, 0, .07))
    m.add("ivory", box(.1, .006, .1).at(0, .02, .07))


@prop
def detector_needle(m):
    """Item. Origin at its pivot; it points along +Z."""
    m.add("crimson", box(.004, .003, .045).at(z=.0225), cylinder(.006, .004, 8))


@prop
def spyglass(m):
    """A brass spyglass on a tripod, looking along +Z. The eyepiece is at (0, 1.32, -0.3)."""
    m.add("brass", rod((0, 1.32, -.3), (0, 1.36, .35), .035, 10), rod((0, 1.36, .33), (0, 1.365, .4), .045, 10),
          rod((0, 1.318, -.34), (0, 1.32, -.29), .02, 8))
    m.add("steel", *(rod((0, 1.27, 0), (.35 * np.sin(a), 0, .35 * np.cos(a)), .012) for a in np.radians((0, 120, 240))),
          rod((0, 1.27, 0), (0, 1.34, .02), .015))


@prop
def grease_gun(m):
    """Item. A lever grease gun, its nozzle to +Z."""
    m.add("red", cylinder(.026, .17, 12).turn(x=90).at(z=-.09))
    m.add("steel", lathe([(.028, -.1), (.028, -.085)], 12).turn(x=90), lathe([(.028, .07), (.028, .085)], 12).turn(x=90),
          lathe([(.012, .085), (.008, .12), (.004, .15)], 8).turn(x=90), rod((0, .03, .08), (0, .07, -.07), .006),
          boss(.012, .02, 6).turn(z=90).at(0, .03, .08))
    m.add("black", rod((0, .07, -.07), (0, .045, -.15), .01))
    m.centre()


@prop
def catapult(m):
    """Item. A forked catapult; the band is stretched between the fork's tips, and a pebble leaves along +Z from
    (0, 0.07, 0.02)."""
    m.add("wood", rod((0, -.09, 0), (0, .0, 0), .011), rod((0, 0, 0), (-.035, .07, 0), .009),
          rod((0, 0, 0), (.035, .07, 0), .009))
    m.add("leather", span(.012, (-.085, -.03), .013))
    m.add("rubber", rod((-.035, .07, 0), (0, .07, -.03), .003, 4), rod((.035, .07, 0), (0, .07, -.03), .003, 4))
    m.centre()


@prop
def pebble(m):
    """Item. A round pebble, 3 cm across."""
    m.add("stone", ball(.015, 6).scale(y=.8))


@prop
def visitors_book(m):
    """Lies open, its spine along X, its pages facing up."""
    m.add("leather", span(.2, (0, .006), .15, .002))
    m.add("ivory", span((-.19, -.005), (.006, .02), .14).turn(z=3), span((.005, .19), (.006, .02), .14).turn(z=-3))
    m.add("note", card(.15, .22).turn(x=-90).at(-.1, .024, 0), card(.15, .22).turn(x=-90).at(.1, .024, 0))


@prop
def bucket(m):
    """Item. A galvanised pail 0.3 high, its origin in the middle of the pail; the bail stands up over it. Its
    contents, bucket_water or bucket_slurry, go at (0, 0.1, 0)."""
    m.add("steel", lathe([(0, -.15), (.115, -.15), (.118, -.14), (.148, .14), (.156, .15), (.15, .152), (.142, .142),
                          (.11, -.138), (0, -.138)], 14, 35),
          *(lathe([(.127 + .0105 * k, y), (.13 + .0105 * k, y + .012)], 14) for k, y in ((0, -.08), (1, .02))))
    m.add("iron", tube([(-.155, .1, 0), *(arc(.155, 180, 0, 10) + (0, .1, 0)), (.155, .1, 0)], .005, 4),
          boss(.012, .01, 6).turn(y=90).at(.152, .1).mirrored())
    m.add("wood", rod((-.04, .255, 0), (.04, .255, 0), .011))


@prop
def bucket_water(m):
    """Item. The clear water in a bucket, a disc at its origin facing up."""
    m.add("water", disc(.142, 14).turn(x=-90))


@prop
def bucket_slurry(m):
    """Item. The green slurry in a bucket, a disc at its origin facing up."""
    m.add("slurry", disc(.142, 14).turn(x=-90))


@prop
def coal_lump(m):
    """Item. A lump of coal a fist across."""
    m.add("coal", lump(.1, .075, .085, 17, 16))
    m.centre()


def brass_trap(m, jaw_angle):
    """The trap with brass jaws on a blackened plate."""
    jaw = tube(arc(.17, 0, 180, 12), .016, 6)
    for angle in np.linspace(-72, 72, 7):
        jaw += lathe([(.02, 0), (0, .055)], 4).turn(x=-90).at(y=.168).turn(z=angle)
    m.add("brass", both_faces(jaw.turn(x=jaw_angle).at(0, .025, .012)))
    m.add("iron", span(.2, (0, .012), .022),
          tube([(.17, .008, 0), (.29, .01, 0), (.3, .03, 0), (.17, .05, 0)], .011, 4).mirrored())
    m.add("brass", cylinder(.085, .014, 12).at(y=.01), ring(.17, .008, 18, 4).turn(x=90).at(y=.012))
    m.centre()


@prop
def trap_open_brass(m):
    """Item. Lies flat. trap_open with brass jaws."""
    brass_trap(m, 88)


@prop
def trap_closed_brass(m):
    """Item. trap_closed with brass jaws."""
    brass_trap(m, 3)


# The engineer's pumping log, lying open on a table: its spine along Z, read from -Z. The pages are drawn by the book
# from the log's pictures, on the two page cards below; the leaf that turns is the right card, and the left one
# turned 180 degrees about Z beneath it.
LOG_PAGE = (.23, .3)


def page_card(left, right):
    """A page facing up between two X limits, its picture upright for a reader at -Z."""
    (x0, x1), half = (left, right), LOG_PAGE[1] / 2
    corners = np.array([(x0, 0, half), (x1, 0, half), (x1, 0, -half), (x0, 0, -half)])
    uvs = np.array([(0, 0), (1, 0), (1, 1), (0, 1)], float)
    triangles = [(0, 1, 2), (0, 2, 3)]
    return Shape(corners[triangles], np.broadcast_to((0., 1., 0.), (2, 3, 3)), uvs[triangles])


@prop
def logbook(m):
    """Lies open, its spine along Z, for a reader at -Z. Covers 0.26 x 0.32; the page cards logbook_page_left and
    logbook_page_right go at (0, 0.017, 0); the photograph tucks into the back cover at (0.17, 0.018, -0.12)."""
    m.add("leather", span((-.26, -.004), (0, .004), .16, .002).turn(z=2), span((.004, .26), (0, .004), .16, .002)
          .turn(z=-2), span(.012, (0, .006), .16))
    m.add("ivory", span((-.238, -.004), (.004, .016), .152), span((.004, .238), (.004, .016), .152))
    m.add("crimson", span(.003, (.016, .018), (-.17, .15)))  # the ribbon


@prop
def logbook_page_left(m):
    """Skinned to its one bone, Page, at its origin, for the book's page renderers: a page card of the log, facing up,
    from x -0.234 to -0.004; its picture reads from -Z."""
    m.add("page", page_card(-.234, -.004), bone="Page")


@prop
def logbook_page_right(m):
    """Skinned to its one bone, Page, at its origin: a page card of the log, facing up, from x 0.004 to 0.234; its
    picture reads from -Z."""
    m.add("page", page_card(.004, .234), bone="Page")


@prop
def photograph(m):
    """Item. A photograph 0.1 x 0.075 lying face up, its picture upright for a reader at -Z."""
    m.add("photo", card(.1, .075).turn(x=-90).at(y=.0012))
    m.add("ivory", span(.051, (0, .001), .039))


def stamped(strokes, height):
    """Stroked figures in the XY plane, as seen from +Z, `height` high: strokes in units of a 1 x 2 cell."""
    scale = height / 2
    return [[((x - .5) * scale, (1 - y) * scale) for x, y in stroke] for stroke in strokes]


# Figures as strokes in a cell one wide and two high, (0, 0) at the top left.
FIGURES = {
    "0": [[(0, 0), (1, 0), (1, 2), (0, 2), (0, 0)]], "1": [[(.3, .3), (.6, 0), (.6, 2)]],
    "2": [[(0, .2), (.3, 0), (1, 0), (1, .9), (0, 2), (1, 2)]], "3": [[(0, 0), (1, 0), (1, 2), (0, 2)], [(.3, 1), (1, 1)]],
    "4": [[(.8, 2), (.8, 0), (0, 1.3), (1, 1.3)]], "5": [[(1, 0), (0, 0), (0, .9), (1, .9), (1, 2), (0, 2)]],
    "6": [[(1, 0), (0, 0), (0, 2), (1, 2), (1, 1), (0, 1)]], "7": [[(0, 0), (1, 0), (.4, 2)]],
    "8": [[(0, 0), (1, 0), (1, 2), (0, 2), (0, 0)], [(0, 1), (1, 1)]], "9": [[(1, 1), (0, 1), (0, 0), (1, 0), (1, 2), (0, 2)]],
}


def figure(m, material, digit, height, radius, at=(0, 0, 0)):
    """A figure of rods about `at`, seen from +Z: its strokes mirrored in X, as chalk is, so that it reads from the
    front."""
    for stroke in stamped(FIGURES[digit], height):
        m.add(material, *(rod((-x0, y0, 0), (-x1, y1, 0), radius, 4).scale(z=.4).at(*at)
                          for (x0, y0), (x1, y1) in zip(stroke, stroke[1:])))


def brass_tag(number):
    def build(m):
        m.add("brass", disc(.026, 16).at(0, -.032, .002) + disc(.026, 16).turn(y=180).at(0, -.032, -.002),
              ring(.026, .002, 16).at(0, -.032, 0))
        m.add("black", ring(.005, .0015, 8))
        figure(m, "black", str(number), .026, .0018, (0, -.032, .003))
    build.__name__ = f"brass_tag_{number}"
    build.__doc__ = (f"Wall, origin at the hole it hangs by: a brass duty tag 0.052 across stamped {number}, its "
                     "face to +Z and its centre 0.032 below the hole.")
    return build


for _number in range(1, 5):
    prop(brass_tag(_number))


@prop
def envelope(m):
    """Item. A sealed letter 0.14 x 0.09, its face to +Z."""
    m.add("ivory", box(.14, .09, .003))
    m.add("crimson", cylinder(.009, .003, 8).turn(x=90).at(0, 0, -.0015))


@prop
def page_clip(m):
    """A brass corner clip on a page, 0.05 across, by which the log's page is turned; origin at its foot."""
    m.add("brass", cylinder(.024, .004, 12), boss(.008, .012, 6).turn(x=-90).at(0, .004, 0))


# What the Warden turns over in his hand on his rounds, and his logbook is the station's.
@prop
def tobacco_pipe(m):
    """Item. The bowl up at -X, the stem along +X."""
    m.add("dark_wood", lathe([(0, -.02), (.012, -.02), (.014, .012), (.011, .014), (.009, -.012), (0, -.012)], 10)
          .at(-.035))
    m.add("black", tube([(-.03, -.014, 0), (0, -.016, 0), (.035, -.008, 0), (.05, -.002, 0)], (.005, .004, .0035, .003),
                        6))
    m.centre()


@prop
def pocket_watch(m):
    """Item. Face to +Z, the bow at +Y."""
    m.add("brass", boss(.022, .008, 16), ring(.006, .0015, 8, 3).turn(x=90).at(y=.027), cylinder(.003, .004, 6)
          .at(y=.021))
    m.add("ivory", disc(.019, 16).at(z=.0085))
    m.add("black", rod((0, 0, .009), (0, .013, .009), .0008, 3), rod((0, 0, .009), (.009, .003, .009), .0008, 3))
    m.centre()


@prop
def tin_soldier(m):
    """Item. A toy guardsman 0.07 high on his stand, facing +Z."""
    m.add("tin", box(.026, .004, .018).at(y=.002))
    m.add("navy", box(.007, .024, .007).at(-.005, .016), box(.007, .024, .007).at(.005, .016))
    m.add("crimson", box(.02, .02, .011).at(y=.038), rod((-.012, .047, 0), (-.012, .03, .002), .0025, 4).mirrored())
    m.add("ivory", ball(.0055, 8).at(y=.054))
    m.add("black", cylinder(.0055, .014, 8).at(y=.058), rod((.015, .03, .004), (.015, .075, .004), .0012, 4))
    m.centre()


@prop
def tincture(m):
    """Item. The Warden's brown dropper bottle of tincture, its label to +Z."""
    m.add("amber", lathe([(0, 0), (.028, 0), (.03, .01), (.03, .075), (.018, .09), (.01, .095), (0, .095)], 10))
    m.add("note", lathe([(.031, .02), (.031, .065)], 10))
    m.add("rubber", lathe([(.012, .095), (.012, .12), (.008, .135), (0, .14)], 8))
    m.centre()


@prop
def shotgun(m):
    """Item. The gamekeeper's double-barrelled shotgun, its muzzles to +Z from (0, 0.03, 0.5); the grip is at
    (0, -0.02, -0.15)."""
    m.add("steel", *(rod((x, .03, -.05), (x, .03, .5), .011, 8) for x in (-.012, .012)))
    m.add("dark_wood", box(.04, .05, .3, .01).at(0, .01, .02),
          box(.036, .06, .22, .01).turn(x=-12).at(0, -.03, -.25))
    m.add("iron", box(.045, .045, .08, .005).at(0, .02, -.09), tube(arc(.02, 180, 360, 5), .003, 3).turn(y=90).at(0, -.02, -.08))
    m.centre()


@prop
def electric_torch(m):
    """Item. The keeper's torch, shining along +Z; the lens is at (0, 0, 0.11)."""
    m.add("black", cylinder(.019, .17, 10).turn(x=90).at(z=-.02))
    m.add("steel", lathe([(.019, 0), (.03, .04), (.03, .05), (0, .05)], 10).turn(x=90).at(z=.06))
    m.add("lamp", disc(.026, 10).at(z=.112))
    m.centre()
