"""Hiding places, furniture and stores."""
import numpy as np

from .mesh import arc, ball, boss, box, card, cylinder, disc, hull, lathe, loft, prop, ring, rod, slab, tube
from .parts import around, bottle_shape, corners, frame, gauge, pull, rivets, span, spanner, turned_leg


def closet(m, material):
    m.add(material, span((.5, .53), (0, 2.1), (-.48, .47)).mirrored(), span(.5, (0, 2.1), (-.48, -.45)),
          span(.5, (0, .05), (-.45, .49)), span(.55, (2.07, 2.15), .5, .02),
          span((.49, .545), (0, 2.07), (.44, .495), .008).mirrored())


def slatted_leaf(m, material, panel):
    """Slats above a solid panel, with a wider gap at the height of the eyes."""
    m.add(material, frame(.98, 2, .1, .03, .005).at(.49, 1), box(.78, .1, .03).at(.49, 1.05))
    m.add(panel, box(.8, .92, .012).at(.49, .55),
          *(box(.8, .04, .007).turn(x=-50).at(.49, y) for y in (1.14, 1.21, 1.28, 1.35, 1.42, 1.49, 1.65, 1.73, 1.82)))


@prop
def wardrobe(m):
    """Hollow, open to +Z. wardrobe_door goes at (-0.49, 0.06, 0.485)."""
    closet(m, "dark_wood")
    m.add("wood", span(.55, (2.02, 2.07), (.4, .46)), span((.53, .55), (0, .16), .49).mirrored())
    for y in (.62, 1.55):
        m.add("wood", frame(.8, .82, .06, .02).turn(y=90).at(.535, y).mirrored())
    m.add("brass", rod((-.5, 1.95, -.25), (.5, 1.95, -.25), .013))


@prop
def wardrobe_door(m):
    """Hinge. The widest gap in the slats is 1.63 above the floor once fitted."""
    slatted_leaf(m, "dark_wood", "wood")
    m.add("dark_wood", box(.6, .7, .036, .012).at(.49, .55))
    m.add("brass", ball(.024).at(.93, 1.03, .035))


@prop
def locker(m):
    """Hollow, open to +Z. locker_door goes at (-0.49, 0.06, 0.485)."""
    closet(m, "green")
    for z in (-.42, .42):
        m.add("iron", (box(.06, 2.06, .012).at(y=1.03) + rivets((0, .1, .006), (0, 1.96, .006), 7))
              .turn(y=90).at(.533, 0, z).mirrored())


@prop
def locker_door(m):
    """Hinge. The widest gap in the slats is 1.63 above the floor once fitted."""
    slatted_leaf(m, "green", "green")
    m.add("steel", pull(.16).turn(z=90).at(.93, 1.03, .015), box(.16, .06, .04).at(.49, 1.95),
          *(box(.4, .025, .02).turn(x=-30).at(.49, y, .01) for y in (.22, .28, .34)))


@prop
def desk(m):
    """Top at y 0.78. desk_drawer goes at (0, 0.6, 0.08) and slides 0.4 to +Z."""
    m.add("dark_wood", span(.75, (.74, .78), .375, .012), span((.29, .71), (0, .74), .33, .008).mirrored(),
          span(.29, (.575, .595), .33), span(.29, (.25, .74), (-.32, -.3)))
    m.add("moss", span(.42, (.78, .783), .24))
    for y in (.17, .4, .62):
        m.add("wood", box(.35, .19, .025, .008).at(.5, y, .335).mirrored())
        m.add("yellow", ball(.017, 6).at(.5, y, .36).mirrored())


@prop
def desk_drawer(m):
    """Open tray; its floor is at y 0.012."""
    m.add("wood", span(.27, (0, .012), .25), span((.258, .27), (.012, .11), .25).mirrored(),
          span(.258, (.012, .11), (-.25, -.238)), span(.285, (0, .135), (.25, .272), .006))
    m.add("brass", pull(.12).at(0, .07, .27))


@prop
def table(m):
    """Top at y 0.78."""
    m.add("wood", *(box(1.6, .04, .222, .006).at(0, .76, z) for z in (-.3375, -.1125, .1125, .3375)))
    m.add("dark_wood", corners(turned_leg(.74, .055), .69, .34), frame(1.42, .72, .03, .11).turn(x=90).at(y=.685))


@prop
def workbench(m):
    """Top at y 0.9, clear from x -0.3 to 0.5."""
    m.add("wood", span(1, (.83, .9), .38, .012), span(.9, (.2, .23), .3),
          *(span(1, (y, y + .19), (-.38, -.355)) for y in (.9, 1.1, 1.3)))
    m.add("dark_wood", corners(span(.045, (0, .83), .045), .88, .29), box(.5, .2, .3, .01).at(.4, .33),
          rod((-.8, .92, .2), (-.55, .92, 0), .015), box(.1, .13, .025, .01).at(.82, 1.27, -.34))
    m.add("steel", *(spanner(.16 + i * .04).at(-.75 + i * .14, 1.24 - i * .02, -.345) for i in range(4)),
          box(.13, .04, .04, .008).turn(y=-50).at(-.55, .92), box(.16, .06, .22, .015).at(.75, .93, .28),
          *(box(.17, .11, .045, .012).at(.75, 1.01, z) for z in (.28, .37)), boss(.012, .2, 6).at(.75, .95, .28),
          rod((.7, .86, .47), (.79, 1.03, .47), .007),
          slab([(.25, 1.27), (.78, 1.2), (.78, 1.33), (.25, 1.32)], .004).at(z=-.345),
          lathe([(.06, 0), (.055, .06), (.012, .1), (.004, .24)], 8).at(-.82, .9, -.2))


@prop
def chair(m):
    """Seat at y 0.46."""
    m.add("wood", span(.22, (.425, .46), .21, .014), box(.44, .09, .03, .01).turn(x=-8).at(0, .91, -.25))
    m.add("dark_wood", corners(turned_leg(.43, .027), .18, .17), rod((.18, .2, -.17), (.18, .2, .17), .011).mirrored(),
          *(rod((x, .45, -.18), (x * 1.05, .88, -.245), .009 + abs(x) * .05, 5) for x in np.linspace(-.18, .18, 5)))


@prop
def stool(m):
    m.add("wood", lathe([(0, .46), (.17, .46), (.18, .485), (.165, .5), (0, .495)], 12))
    m.add("dark_wood", around(rod((0, 0, .2), (0, .47, .1), .02) + rod((0, .2, .157), (.136, .2, -.08), .011), 3, "y"))


@prop
def iron_bed(m):
    """Head at -Z. Mattress top at y 0.6; 0.42 clear underneath."""
    for z, top in ((-1, 1.15), (1, .88)):
        hoop = [(.47, 0, 0), *(arc(.15, 0, 90, 4) + (.32, top - .15, 0)), (0, top, 0)]
        m.add("iron", tube(hoop, .02).mirrored().at(z=z), rod((-.47, .45, z), (.47, .45, z), .015),
              *(rod((x, .45, z), (x, top, z), .009, 4) for x in np.linspace(-.3, .3, 5)))
    m.add("iron", span((.44, .48), (.42, .46), 1).mirrored())
    m.add("ticking", span(.45, (.45, .59), .97, .04))
    m.add("ivory", ball(.1).scale(3, .7, 1.9).turn(y=8).at(0, .63, -.72))
    drape = [(-.49, .36), (-.46, .6), (-.2, .61), (.05, .61), (.25, .61), (.46, .6), (.49, .33)]
    rumple = np.random.RandomState(2)
    m.add("wool", loft([[(x, y + rumple.uniform(0, .045), z + rumple.uniform(-.04, .04)) for x, y in drape]
                        + [(.42, .5, z), (-.42, .5, z)] for z in np.linspace(-.3, .88, 7)], 70).two_sided())


@prop
def shelf(m):
    """Boards at y 0.15, 0.65, 1.15 and 1.65; each is clear from x 0.1 to 0.55."""
    m.add("wood", corners(span(.025, (0, 1.9), .025), .625, .175), rod((-.6, .2, -.19), (.6, 1.6, -.19), .018, 4),
          *(span(.62, (y - .03, y), .19) for y in (.15, .65, 1.15, 1.65)), box(.42, .26, .3, .01).at(-.33, .28))
    for x, y, colour in ((-.5, 1.15, "bottle_green"), (-.38, 1.15, "amber"), (-.1, 1.65, "bottle_green")):
        m.add(colour, bottle_shape(6).at(x, y))
    for x, y, radius, colour in ((-.47, .65, .09, "tin"), (-.26, .65, .07, "label"), (-.07, .65, .05, "navy"),
                                 (-.2, 1.15, .05, "label"), (-.05, 1.15, .045, "ivory")):
        m.add(colour, cylinder(radius, radius * 2.4, 8).at(x, y, .03))
    m.add("tan", box(.3, .14, .24).turn(y=12).at(-.4, 1.72))


@prop
def bookcase(m):
    """Shelves at y 0.1, 0.55, 1.0 and 1.45; the 1.0 shelf is clear from x 0 to 0.5."""
    m.add("dark_wood", span((.52, .56), (0, 1.92), .17).mirrored(), span(.52, (0, 1.92), (-.17, -.15)),
          span(.6, (1.92, 2), (-.17, .21), .025), span(.52, (0, .07), .16))
    lots = np.random.RandomState(5)
    for y, count in ((.1, 11), (.55, 9), (1, 5), (1.45, 10)):
        m.add("dark_wood", span(.52, (y - .03, y), .165))
        for i in range(count):
            height, x, z = lots.uniform(.24, .35), -.475 + i * .08, lots.uniform(-.03, .02)
            m.add(lots.choice(["crimson", "navy", "moss", "amber", "tan", "black"]),
                  box(.074, height, .22).at(x, y + height / 2, z))
            m.add("straw", *(card(.066, tall).at(x, y + height * up, z + .112) for tall, up in ((.04, .7), (.01, .15))))
    m.add("books", box(.22, .27, .2).turn(z=12).at(.38, .71))


@prop
def filing_cabinet(m):
    m.add("green", span(.25, (0, 1.35), .3, .012))
    for y in (.22, .53, .84, 1.15):
        m.add("black", card(.45, .3).at(0, y, .302))
        m.add("green", box(.43, .28, .03, .008).at(0, y, .305))
        m.add("brass", pull(.14).at(0, y - .04, .32))
        m.add("note", card(.1, .05).at(0, y + .06, .323))


@prop
def stove(m):
    """Pot-bellied; the flue rises to y 3. Embers at (0, 0.42, 0.35)."""
    m.add("iron", lathe([(0, .14), (.27, .14), (.27, .2), (.22, .24), (.3, .42), (.3, .56), (.21, .82), (.3, .86),
                         (.3, .9), (0, .9)], 12), frame(.28, .26, .04, .1).at(0, .46, .27),
          around(tube([(.27, 0, 0), (.23, .07, 0), (.2, .17, 0)], (.03, .02, .04)).turn(y=45), 4, "y"),
          *(box(.022, .2, .02).at(x, .46, .312) for x in (-.055, 0, .055)))
    m.add("rust", cylinder(.075, 2.1, 8).at(0, .9, -.12), *(cylinder(.088, .04, 8).at(0, y, -.12) for y in (1.3, 2.2)))
    m.add("fire", card(.2, .18).at(0, .46, .3))


@prop
def sink(m):
    """Its back is at z -0.27; the floor of the basin is at y 0.68."""
    basin = lathe([(0, .64), (.48, .64), (.5, .67), (.5, .88), (.48, .9), (.45, .88), (.42, .68), (0, .68)], 4, 30)
    m.add("enamel", basin.scale(1.1, 1, .72), span(.39, (.88, 1.15), (-.27, -.245), .008))
    m.add("iron", corners(turned_leg(.64, .03), .32, .19), disc(.03).turn(x=-90).at(y=.683),
          tube([(0, .64, 0), (0, .4, 0), (0, .34, -.07), (0, .44, -.15), (0, .44, -.27)], .025))
    tap = tube([(0, 0, 0), (0, .01, .1), (0, -.01, .14), (0, -.06, .15)], .014) + cylinder(.01, .06, 5).at(z=.07)
    m.add("brass", (tap + around(box(.08, .012, .012), 4, "y").at(0, .06, .07)).at(.13, 1.03, -.25).mirrored())


@prop
def crate(m):
    side = frame(.78, .8, .09, .03) + box(.86, .09, .024).turn(z=45)
    m.add("wood", around(side.at(0, .4, .385), 4, "y"), *(box(.185, .02, .74).at(x, .79) for x in
                                                          (-.282, -.094, .094, .282)))
    m.add("dark_wood", *(span(.375, (y, y + .19), .375, .012) for y in np.arange(4) * .195))


@prop
def barrel(m):
    def girth(y):
        return .34 - .34 * (y - .46) ** 2
    m.add("wood", lathe([*((girth(y), y) for y in np.linspace(0, .92, 7)), (.24, .92), (.24, .88), (0, .88)], 14, 22))
    for y in (.04, .25, .62, .83):
        m.add("iron", lathe([(girth(y) + .005, y), (girth(y + .05) + .005, y + .05)], 14))


@prop
def sacks(m):
    sack = lathe([(0, 0), (.2, .01), (.27, .12), (.26, .34), (.19, .52), (.05, .62), (.045, .65), (.11, .73), (0, .69)],
                 9, 80).scale(z=.78)
    m.add("cloth", sack.at(-.25, 0, -.15), sack.scale(1, .85, 1).turn(y=50, z=6).at(.27, .01, -.14),
          sack.turn(x=90).turn(y=80).at(-.33, .2, .24))
    m.add("dark_wood", ring(.05, .012, 8, 3).turn(x=90).at(-.25, .635, -.15))


@prop
def wall_clock(m):
    """Wall, origin at the centre of the dial."""
    m.add("dark_wood", boss(.24, .07, 8),
          slab([(-.12, -.15), (.12, -.15), (.12, -.52), (0, -.62), (-.12, -.52)], .06).at(z=.03))
    gauge(m, .17, 0, 0, .04, face="clock")
    m.add("black", card(.15, .25).at(0, -.375, .062))
    m.add("brass", box(.008, .2, .004).at(0, -.35, .066), boss(.04, .008).at(0, -.45, .063))


@prop
def coat_hooks(m):
    """Wall, origin at the middle of the rail; a coat hangs from it."""
    m.add("dark_wood", span(.5, .055, (0, .025), .008))
    hook = tube([(0, .07, .1), (0, .01, .07), (0, 0, .02), (0, -.05, .05), (0, -.03, .08)], .007, 4)
    m.add("brass", *(hook.at(x) for x in (-.38, -.13, .13, .38)))
    coat = lathe([(0, -1.05), (.21, -1.08), (.18, -.6), (.17, -.22), (.06, -.07), (.07, -.02), (0, 0)], 9)
    sleeve = tube([(.13, -.18, .03), (.2, -.4, .06), (.19, -.75, .1)], .06).mirrored()
    m.add("oilskin", (coat + sleeve).scale(z=.45).at(-.13, 0, .09))


@prop
def rug(m):
    m.add("rug", card(2.4, 1.6).turn(x=-90).at(y=.012))
    m.add("straw", hull([(x, y, z) for x in (-1.24, 1.24) for y in (0, .005) for z in (-.79, .79)]))


@prop
def open_crate(m):
    """The crate without its lid, open to +Y; its floor is at y 0.03."""
    side = frame(.78, .8, .09, .03) + box(.86, .09, .024).turn(z=45)
    m.add("wood", around(side.at(0, .4, .385), 4, "y"), box(.74, .02, .74).at(0, .02))
    # The boards of the sides, a board thick, leaving the inside hollow.
    board = box(.75, .19, .012, .004)
    m.add("dark_wood", *(around(board.at(0, y + .095, .369), 4, "y") for y in np.arange(4) * .195))


def blanket(m, seed, fold_at, rumple):
    """A blanket over a mattress from `fold_at` to its foot, turned back in a roll at `fold_at`; `rumple` is how far
    it was kicked about."""
    drape = [(-.49, .36), (-.46, .6), (-.2, .61), (.05, .61), (.25, .61), (.46, .6), (.49, .33)]
    lots = np.random.RandomState(seed)
    m.add("wool", loft([[(x, y + lots.uniform(0, rumple), z + lots.uniform(-rumple, rumple)) for x, y in drape]
                        + [(.42, .5, z), (-.42, .5, z)] for z in np.linspace(fold_at, .88, 7)], 70).two_sided())
    m.add("wool", rod((-.44, .64, fold_at), (.44, .66 + rumple, fold_at - .03), .05, 7))


def bed_frame(m):
    for z, top in ((-1, 1.15), (1, .88)):
        hoop = [(.47, 0, 0), *(arc(.15, 0, 90, 4) + (.32, top - .15, 0)), (0, top, 0)]
        m.add("iron", tube(hoop, .02).mirrored().at(z=z), rod((-.47, .45, z), (.47, .45, z), .015),
              *(rod((x, .45, z), (x, top, z), .009, 4) for x in np.linspace(-.3, .3, 5)))
    m.add("iron", span((.44, .48), (.42, .46), 1).mirrored())
    m.add("ticking", span(.45, (.45, .59), .97, .04))


@prop
def iron_bed_slept(m):
    """Head at -Z. iron_bed slept in: the blanket thrown back to the middle, the pillow dented and askew."""
    # In the same order of materials as iron_bed, which it replaces on the same renderer.
    bed_frame(m)
    m.add("ivory", ball(.1).scale(3, .55, 1.9).turn(y=-14).at(.06, .62, -.7))
    blanket(m, 7, -.05, .07)


def cot_frame(m):
    """A folding camp cot: two poles and a canvas sling on crossed legs, 0.4 high."""
    for x in (-.33, .33):
        m.add("wood", rod((x, .4, -.95), (x, .4, .95), .018, 6))
    for z in (-.8, 0, .8):
        m.add("wood", rod((-.33, .4, z - .12), (.33, 0, z + .12), .012, 5), rod((.33, .4, z - .12), (-.33, 0, z + .12), .012, 5))
        m.add("wood", rod((-.33, .015, z + .12), (.33, .015, z + .12), .01, 4))
    m.add("oilskin", loft([[(x, .41 - .03 * np.cos(x * 4.7), z) for x in np.linspace(-.32, .32, 6)]
                           for z in np.linspace(-.93, .93, 4)], 70).two_sided())


@prop
def cot(m):
    """Head at -Z. A folding camp cot, its blanket folded at the foot; its sling is 0.4 above the floor."""
    cot_frame(m)
    m.add("wool", span(.3, (.41, .5), (.55, .85), .03))
    m.add("ivory", ball(.1).scale(2.3, .5, 1.4).at(0, .45, -.75))


@prop
def cot_slept(m):
    """Head at -Z. cot slept in: its blanket pulled over the sling and thrown back, the pillow dented."""
    cot_frame(m)
    # In the same order of materials as cot, which it replaces on the same renderer.
    lots = np.random.RandomState(11)
    m.add("wool", loft([[(x, .43 + lots.uniform(0, .05) - .02 * abs(x), z) for x in np.linspace(-.36, .36, 7)]
                        for z in np.linspace(-.2, .9, 6)], 70).two_sided())
    m.add("wool", rod((-.34, .46, -.22), (.34, .5, -.18), .045, 7))
    m.add("ivory", ball(.1).scale(2.3, .4, 1.4).turn(y=12).at(.04, .44, -.74))


# The staff lockers in the corridor: narrow steel lockers, each with a slatted door and a card holder for its name.
@prop
def staff_locker(m):
    """Hollow, open to +Z: 0.5 wide, 1.9 high, 0.5 deep. staff_locker_door goes at (-0.23, 0.04, 0.24)."""
    m.add("green", span((.23, .25), (0, 1.9), (-.25, .24)).mirrored(), span(.25, (0, 1.9), (-.25, -.23)),
          span(.23, (0, .04), (-.23, .24)), span(.25, (1.88, 1.92), (-.25, .25)), span(.23, (1.5, 1.52), (-.23, .22)))
    m.add("steel", rod((-.2, 1.42, 0), (.2, 1.42, 0), .008))


@prop
def staff_locker_door(m):
    """Hinge: a leaf 0.46 x 1.82 with vents at the height of the eyes, through which what hangs inside shows; the
    name card's holder is at (0.23, 1.6, 0.015)."""
    m.add("green", frame(.46, 1.82, .05, .02, .004).at(.23, .91), box(.38, 1.1, .008).at(.23, .62),
          box(.38, .16, .008).at(.23, 1.71))
    m.add("green", *(box(.38, .025, .006).turn(x=-45).at(.23, y) for y in (1.22, 1.27, 1.32, 1.37, 1.42, 1.47)))
    m.add("steel", pull(.1).turn(z=90).at(.41, .95, .01), frame(.1, .05, .008, .006).at(.23, 1.6, .012))
    m.add("ivory", box(.085, .036, .002).at(.23, 1.6, .011))


@prop
def engineers_coat(m):
    """Origin at the hook it hangs from: an oilskin coat 1.05 long, its front to +Z, with a letter in its breast
    pocket; its pockets are at (0.11, -0.62, 0.06), mirrored."""
    coat = lathe([(0, -1.05), (.2, -1.07), (.17, -.6), (.16, -.22), (.06, -.07), (.07, -.02), (0, 0)], 9)
    sleeve = tube([(.13, -.18, .03), (.19, -.4, .06), (.18, -.75, .1)], .055).mirrored()
    m.add("oilskin", (coat + sleeve).scale(z=.5).at(0, 0, .02))
    m.add("oilskin", *(box(.12, .1, .02, .004).at(x, -.62, .1) for x in (-.11, .11)))
    m.add("ivory", box(.07, .05, .004).turn(z=8).at(-.08, -.3, .1))
    m.add("brass", tube([(0, .02, 0), (0, -.02, .01), (0, -.04, 0)], .004, 4))
@prop
def gramophone(m):
    """A cabinet gramophone 0.9 high, its horn rising from the back over the record and opening to +Z; the record, 0.3 across, turns
    about Y at (0, 0.93, 0.04); the crank sticks out of its right side at (0.3, 0.72, 0.05)."""
    m.add("dark_wood", span(.28, (.08, .9), .22, .01), span(.3, (.88, .92), .24, .006))
    m.add("wood", *(span(.02, (0, .1), .02).at(x, 0, z) for x in (-.25, .25) for z in (-.19, .19)),
          frame(.5, .7, .05, .02, .004).at(0, .48, .225))
    m.add("cloth", box(.4, .6, .01).at(0, .48, .222))
    m.add("rubber", cylinder(.16, .01, 18).at(0, .92, .04))
    m.add("brass", cylinder(.012, .05, 6).at(0, .92, .04), cylinder(.02, .08, 8).at(-.18, .92, -.14),
          tube([(-.18, .99, -.14), (-.1, 1.01, -.05), (-.03, .99, .05)], .008, 5),
          boss(.018, .03, 8).turn(x=90).at(-.03, .955, .05))
    bell = lathe([(.025, 0), (.03, .12), (.05, .25), (.1, .36), (.2, .44), (.27, .46), (.28, .47)], 18, 40)
    m.add("brass", bell.two_sided().turn(x=50).at(-.18, 1.0, -.14),
          tube([(-.18, .92, -.14), (-.18, .96, -.16), (-.18, 1.0, -.14)], .03, 8))
    m.add("iron", rod((.28, .72, .05), (.34, .72, .05), .01), rod((.34, .72, .05), (.34, .62, .05), .008))
    m.add("dark_wood", rod((.34, .62, .05), (.39, .62, .05), .014, 6))



@prop
def arcade_cabinet(m):
    """An arcade machine 1.95 high, its front to +Z. The screen's opening, 0.48 x 0.36, faces +Z at (0, 1.36, 0.131):
    put the picture 0.003 in front of it. The coin tray's mouth is at (0, 0.55, 0.33); the marquee glows at y 1.84."""
    m.add("crimson", span(.02, (0, 1.95), (-.36, .34)).at(-.33), span(.02, (0, 1.95), (-.36, .34)).at(.33))
    m.add("black", span(.31, (0, 1.0), (-.36, .3)), span(.31, (1.08, 1.95), (-.36, .1)), span(.31, (.02, .08), .34))
    m.add("black", box(.62, .1, .3, .01).turn(x=22).at(0, 1.04, .22))
    m.add("rubber", frame(.56, .44, .04, .02, .004).at(0, 1.36, .12), card(.5, .38).at(0, 1.36, .118))
    m.add("lamp", box(.6, .14, .02).at(0, 1.84, .11))
    m.add("crimson", frame(.64, .18, .02, .03, .004).at(0, 1.84, .1))
    m.add("steel", cylinder(.008, .07, 6).turn(x=22).at(-.12, 1.12, .26), boss(.022, .022, 8).at(-.12, 1.19, .29))
    m.add("crimson", *(cylinder(.022, .015, 10).turn(x=22).at(x, 1.105, .27) for x in (.07, .14)))
    m.add("brass", frame(.16, .09, .015, .03, .003).at(0, .55, .32), box(.13, .06, .04).at(0, .53, .3))
    m.add("steel", box(.03, .006, .006).at(0, .72, .304), frame(.08, .05, .008, .01).at(0, .72, .302))
