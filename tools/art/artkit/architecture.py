"""Doors, barriers, windows and lamps."""
import numpy as np

from .mesh import arc, ball, boss, box, card, cylinder, lathe, prop, ring, rod, slab, tube
from .parts import around, both_faces, frame, pull, rivets, span


def hinges(heights):
    return [cylinder(.022, .14, 6).at(.015, y - .07) for y in heights]


@prop
def door_wood(m):
    """Hinge. Leaf 1.16 x 2.16 x 0.06; knobs at x 1.06, y 1.02."""
    m.add("wood", frame(1.16, 2.16, .15, .06, .008).at(.58, 1.08), span((.15, 1.01), (.82, 1.04), .029, .008),
          span((.52, .64), (.15, 2.01), .027))
    m.add("dark_wood", span((.1, 1.06), (.1, 2.06), .008))
    for x in (.335, .825):
        m.add("wood", box(.28, .57, .048, .018).at(x, .485), box(.28, .87, .048, .018).at(x, 1.525))
    knob = lathe([(.012, 0), (.012, .03), (.033, .045), (.028, .065), (0, .072)], 8).turn(x=90)
    m.add("brass", both_faces(knob.at(1.06, 1.02, .03)), box(.07, .22, .07, .003).at(1.06, .97), *hinges((.3, 1.85)))
    m.add("dark_wood", box(.014, .04, .073).at(1.06, .92))


@prop
def door_iron(m):
    """Hinge. Leaf 1.16 x 2.16 x 0.06; handles at x 1.03, y 1.1."""
    m.add("green", span((.01, 1.15), (.01, 2.15), .018))
    m.add("iron", frame(1.16, 2.16, .09, .06, .006).at(.58, 1.08), frame(.42, .26, .04, .06).at(.58, 1.68),
          both_faces(pull(.22).turn(z=90).at(1.03, 1.1, .03)), box(.18, .34, .066, .006).at(1.04, 1.05),
          *hinges((.3, 1.08, 1.85)))
    for y in (.045, .7, 1.38, 2.115):
        m.add("iron", both_faces(rivets((.05, y, .028), (1.11, y, .028), 8, .018)), box(.98, .08, .056).at(.58, y))
    m.add("black", box(.36, .2, .04).at(.58, 1.68), box(.018, .05, .07).at(1.03, .94))
    m.add("iron", *(box(.018, .2, .052).at(x, 1.68) for x in (.49, .58, .67)))


@prop
def door_frame(m):
    """Lines a 1.2 x 2.2 opening in a 0.3 wall; origin bottom centre. Hinge a door at x -0.58."""
    m.add("dark_wood", span((.585, .62), (0, 2.2), .155).mirrored(), span(.585, (2.18, 2.22), .155))
    m.add("dark_wood", both_faces(span((.59, .71), (.22, 2.19), (.15, .18), .012).mirrored()
                                  + span((.587, .725), (0, .22), (.15, .19), .008).mirrored()
                                  + span(.72, (2.19, 2.32), (.15, .185), .01) + span(.76, (2.32, 2.36), (.15, .21))))


def spear(x, low, high):
    return lathe([(.014, low), (.014, high - .16), (.034, high - .12), (0, high)], 4, 100).at(x)


@prop
def yard_gate(m):
    """Hinge. Leaf 1.5 x 2.6, tallest at its free edge; turn a second one 180 degrees for a pair."""
    m.add("iron", span((0, .06), (0, 2.3), .03), span((1.44, 1.5), (0, 2.6), .03),
          *(span((.06, 1.44), (y, y + .05), .02) for y in (.08, 1, 1.22, 2)))
    for i, x in enumerate(np.linspace(.06, 1.44, 10)[1:-1]):
        m.add("iron", spear(x, .1, 2.28 + .32 * np.sin(i / 5)))
    m.add("rust", *(ring(.072, .011, 8, 3).at(x, 1.135) for x in np.linspace(.137, 1.21, 8)),
          rod((.05, .12, .02), (1.45, 1, .02), .018, 4), box(.2, .26, .08, .01).at(1.39, 1.135), *hinges((.35, 1.9)))


@prop
def iron_fence(m):
    """Repeats every 2 m along X."""
    m.add("iron", *(spear(x, 0, 2.4) for x in np.arange(1, 12) / 6 - 1), cylinder(.045, 2.4, 4).at(-1),
          ball(.06, 6).at(-1, 2.44))
    m.add("rust", *(span(1, (y, y + .045), .018) for y in (.2, 1.85, 2.05)))


@prop
def railing(m):
    """Repeats every 2 m along X."""
    post = lathe([(.07, 0), (.065, .03), (.03, .08), (.022, .49), (.045, .55), (.022, .61), (.022, .97), (.048, 1.02),
                  (.03, 1.06), (0, 1.07)], 6, 80)
    m.add("green", post.at(.5).mirrored(), rod((-1, .55, 0), (1, .55, 0), .018))
    m.add("brass", rod((-1, 1.02, 0), (1, 1.02, 0), .025))


@prop
def window(m):
    """Wall, origin under the middle of the sill. Opaque glowing panes: needs no hole."""
    m.add("moonlit", slab([(-.5, .1), (.5, .1), *(arc(.5, 0, 180, 10)[:, :2] + (0, 1.3))], .01).at(z=.015))
    m.add("stone", span(.68, (0, .1), (0, .18), .015))
    wedge = slab([(-.07, .49), (.07, .49), (.11, .66), (-.11, .66)], .09)
    m.add("stone", *(wedge.turn(z=a).at(0, 1.3, .045) for a in range(-80, 81, 20)))
    for i in range(4):
        m.add("stone", span((.49, .63 + i % 2 * .05), (.1 + i * .3, .395 + i * .3), (0, .09)).mirrored())
    m.add("iron", *(span(.5, (y, y + .025), (.02, .04)) for y in (.5, .9, 1.29)),
          tube(arc(.24, 0, 180), .012, 4).at(0, 1.3, .03),
          *(rod((x, .1, .07), (x, 1.32 + np.sqrt(.25 - x * x), .07), .014, 5) for x in np.linspace(-.34, .34, 5)))


@prop
def vent_grille(m):
    """Hinge. A see-through 1 x 1 hatch for a crawl space."""
    m.add("rust", frame(1, 1, .07, .04, .006).at(.5, .5), box(.03, .86, .03).at(.5, .5))
    m.add("iron", *(box(.86, .06, .008).turn(x=-40).at(.5, y) for y in np.linspace(.13, .87, 9)),
          pull(.14).turn(z=90).at(.96, .5, .02), *(rivets((.035, y, .02), (.965, y, .02), 4) for y in (.035, .965)))


@prop
def ladder(m):
    """Wall, origin at its foot. Stacks every 3 m."""
    m.add("rust", span((.24, .26), (0, 3), (.12, .18)).mirrored(),
          *(span((.26, .275), (y, y + .06), (0, .17)).mirrored() for y in (.4, 2.6)))
    m.add("iron", *(rod((-.24, y, .15), (.24, y, .15), .016) for y in np.arange(10) * .3 + .15))


@prop
def nailed_planks(m):
    """Wall, origin at the bottom centre of the doorway that it covers."""
    for y, tilt, z in ((.4, 6, .015), (.85, -9, .015), (1.4, 4, .015), (1.88, -7, .015), (1.12, 33, .047)):
        m.add("wood", box(1.6, .19, .03, .006).turn(z=tilt).at(0, y, z))
        m.add("iron", rivets((.7, -.05, .015), (.72, .05, .015), 2).mirrored().turn(z=tilt).at(0, y, z))


@prop
def chain_padlock(m):
    """Origin midway between the chain's ends; it sags in the XY plane."""
    link = ring(.019, .006, 6, 3).scale(x=1.7)
    for i, x in enumerate(np.linspace(-.28, .28, 13)):
        sagged = link.turn(x=i % 2 * 80).turn(z=np.degrees(np.arctan(3 * x)))
        m.add("steel", sagged.at(x, 1.5 * (x * x - .0784)))
    m.add("steel", tube(arc(.03, -20, 200) * (1, 1.6, 1), .007, 5).at(0, -.175, .01))
    m.add("brass", box(.1, .09, .036, .012).at(0, -.225, .01))
    m.add("black", box(.01, .032, .039).at(0, -.23, .01))


@prop
def hanging_lamp(m):
    """Origin on the ceiling. Light at (0, -0.85, 0)."""
    m.add("green", lathe([(.25, -.72), (.22, -.67), (.06, -.59), (.04, -.52), (0, -.51)], 12),
          rod((0, -.52, 0), (0, 0, 0), .008, 4), lathe([(0, -.05), (.05, -.03), (.06, 0)], 8))
    m.add("enamel", lathe([(0, -.6), (.06, -.595), (.218, -.672), (.25, -.72)], 12))
    m.add("lamp", ball(.05).scale(y=1.35).at(y=-.7))


@prop
def wall_lamp(m):
    """Wall. Caged; light at (0, -0.08, 0.3)."""
    wire = tube([(.065, 0, 0), (.07, -.12, 0), (.045, -.18, 0), (0, -.195, 0)], .005, 3)
    cage = around(wire, 6, "y") + ring(.07, .005, 10, 3).turn(x=90).at(y=-.09)
    m.add("iron", boss(.07, .025).at(y=.08), tube([(0, .08, 0), (0, .11, .1), (0, .09, .15), (0, .03, .16)], .016),
          (cage + lathe([(0, 0), (.078, 0), (.07, .03), (0, .06)])).at(z=.16))
    m.add("lamp", lathe([(0, -.17), (.04, -.155), (.055, -.11), (.05, 0)], 8).at(z=.16))


@prop
def lamp_post(m):
    """Light at (0, 3.1, 0)."""
    m.add("green", lathe([(.17, 0), (.17, .12), (.11, .2), (.1, .75), (.125, .8), (.06, .92), (.04, 2.6), (.075, 2.66),
                          (.035, 2.74), (.12, 2.9), (0, 2.9)], 8), rod((-.32, 2.55, 0), (.32, 2.55, 0), .015))
    m.add("iron", lathe([(0, 3.3), (.31, 3.3), (.09, 3.48), (.04, 3.5), (.05, 3.56), (0, 3.68)], 4),
          around(rod((.1, 2.88, .1), (.182, 3.3, .182), .014, 4), 4, "y"))
    m.add("lamp", lathe([(0, 2.9), (.135, 2.9), (.245, 3.3)], 4))


@prop
def lantern(m):
    """Light at (0, 0.14, 0)."""
    m.add("red", lathe([(0, 0), (.08, 0), (.08, .045), (.04, .07)]),
          lathe([(0, .21), (.06, .21), (.03, .24), (.04, .27), (0, .285)]),
          tube([(.07, .04, 0), (.088, .1, 0), (.08, .22, 0), (.03, .25, 0)], .008, 4).mirrored())
    m.add("iron", tube(arc(.08, 0, 180, 8) * (1, 1.7, 1), .004, 3).at(y=.22),
          ring(.06, .003, 8, 3).turn(x=90).at(y=.13))
    m.add("lamp", lathe([(.036, .068), (.058, .125), (.038, .21)], 8))


@prop
def paper_note(m):
    """Wall, origin at its centre. Turn -90 about X to lay it on a table."""
    m.add("note", card(.21, .28).two_sided().at(z=.004))
    m.add("copper", boss(.007, .01, 6).at(y=.125))


@prop
def chalk_slate(m):
    """Wall, origin at its centre. A framed slate 0.6 x 0.45; chalk_1 to chalk_5 go on it 0.015 out."""
    m.add("black", span(.28, .205, (0, .012)))
    m.add("wood", frame(.6, .45, .03, .025, .004).at(z=.012))


def chalk(m, strokes):
    """Strokes as seen from the front, so with +X to the left of whoever reads them."""
    for stroke in strokes:
        m.add("ivory", *(rod((-x0, y0, 0), (-x1, y1, 0), .006, 4).scale(z=.3)
                         for (x0, y0), (x1, y1) in zip(stroke, stroke[1:])))


@prop
def chalk_1(m):
    """Wall. A chalked figure 0.12 high, origin at its centre."""
    chalk(m, [[(-.02, .04), (0, .06), (0, -.06)], [(-.025, -.06), (.025, -.06)]])


@prop
def chalk_2(m):
    """Wall. A chalked figure 0.12 high, origin at its centre."""
    chalk(m, [[(-.035, .035), (-.02, .055), (.015, .06), (.035, .04), (.03, .01), (-.035, -.06), (.04, -.06)]])


@prop
def chalk_3(m):
    """Wall. A chalked figure 0.12 high, origin at its centre."""
    chalk(m, [[(-.035, .05), (.01, .06), (.035, .04), (.025, .01), (-.01, 0), (.03, -.015), (.035, -.045),
               (.01, -.06), (-.035, -.05)]])


@prop
def chalk_4(m):
    """Wall. A chalked figure 0.12 high, origin at its centre."""
    chalk(m, [[(.02, -.06), (.02, .06), (-.04, -.02), (.04, -.02)]])


@prop
def chalk_5(m):
    """Wall. A chalked figure 0.12 high, origin at its centre."""
    chalk(m, [[(.035, .06), (-.03, .06), (-.035, .005), (.015, .01), (.035, -.02), (.03, -.05), (0, -.06),
               (-.035, -.05)]])


@prop
def roof_hatch(m):
    """Hinge, lying flat: origin at the hinge edge's middle, the 0.9 x 0.9 leaf over +X and under the roof's boards,
    its face down to -Y."""
    m.add("wood", span((0, .9), (-.05, 0), .45, .006))
    m.add("iron", span((.02, .88), (-.065, -.05), (-.03, .03)), pull(.14).turn(x=90).at(.8, -.065, 0),
          *(span((0, .25), (-.06, -.05), (z - .02, z + .02)) for z in (-.3, .3)))


@prop
def sump(m):
    """A sump's mouth in the floor, 0.8 x 0.7 inside its stone kerb; the dark water shows just above the floor, so it
    needs no hole. sump_grating lies on its kerb at y 0.03."""
    m.add("stone", span((.4, .5), (0, .03), .45).mirrored(), span(.4, (0, .03), (.35, .45)),
          span(.4, (0, .03), (-.45, -.35)))
    m.add("black", span(.4, (0, .004), .35))
    m.add("rust", span(.4, (.004, .006), (.3, .35)))


@prop
def sump_grating(m):
    """An iron grating 0.9 x 0.8 lying flat, its origin under the middle; it rests on the kerb of sump."""
    m.add("iron", span((.42, .45), (0, .03), .4).mirrored(), span(.42, (0, .03), (.37, .4)),
          span(.42, (0, .03), (-.4, -.37)), *(span((x - .012, x + .012), (0, .028), .37) for x in np.linspace(-.34, .34, 9)))
    m.add("rust", *(span((x - .008, x + .008), (.028, .031), .2) for x in (-.17, .085, .255)))
    m.add("iron", tube(arc(.04, 0, 180, 4), .008, 4).turn(x=90).at(0, .03, .3))


@prop
def outfall(m):
    """Wall: a brick headwall 1.8 wide and 1.65 high, 0.5 deep, with the culvert's round mouth (0.5 across, its floor
    at y 0.1), and a stone apron 1.2 long to +Z between brick wing walls 0.1 thick, all under a stone slab from
    y 1.65 to 1.8."""
    m.add("brick", span((.4, .9), (0, 1.65), (0, .5)).mirrored(), span(.4, (.95, 1.65), (0, .5)),
          span(.4, (0, .1), (0, .5)))
    m.add("stone", span(.8, (0, .05), (.5, 1.7), .02))
    m.add("stone", tube([(np.cos(a) * .5, .55 + np.sin(a) * .45, .5) for a in np.linspace(0, np.pi, 9)], .06, 5))
    m.add("black", span(.4, (.1, .95), (.05, .1)))
    m.add("rust", span(.38, (.1, .13), (.1, .5)))
    m.add("moss", span(.6, (.05, .06), (.5, .9)))
    m.add("brick", span((.8, .9), (0, 1.65), (.5, 1.7)).mirrored())
    m.add("stone", span(.95, (1.65, 1.8), (-.02, 1.75), .02))


@prop
def loose_board(m):
    """A worn plank 0.25 x 1.1, 0.03 thick, laid loose over a gap in a floor."""
    m.add("wood", span(.125, (0, .03), .55, .005))
    m.add("iron", *(cylinder(.008, .034, 5).at(x, 0, z) for x in (-.08, .08) for z in (-.5, .5)))


@prop
def duty_board(m):
    """Wall, origin at its centre: a framed board 0.8 x 0.6 with the duty board's picture. Its four hooks, from the
    left as one faces it, are at x 0.27, 0.09, -0.09 and -0.27, y -0.13, 0.03 out; a tag hangs from each."""
    m.add("duty_board", card(.8, .6).at(z=.014))
    m.add("dark_wood", frame(.86, .66, .04, .03, .005).at(z=.012), box(.8, .6, .012).at(z=.006))
    m.add("brass", *(rod((x, -.13, .01), (x, -.124, .035), .003, 4) for x in (.27, .09, -.09, -.27)))
