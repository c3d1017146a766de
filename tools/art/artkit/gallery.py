"""The Filter House's Galleries: the tin-duck gallery and its wiper, the Night Porter's things and the laundry
automaton."""
import numpy as np

from .mesh import Mesh, ball, boss, box, cylinder, disc, lathe, prop, ring, rod, slab, tube
from .parts import around, span
from .warden import SIDES, coat, limbs

# The gallery's wiper: its pulley runs on a rail 3.2 m up; the rope hangs 1.75 m to the hook of the arm at the bottom
# row of ducks, and its blend shape "Rope" winds it up by the two rows of 0.5 m to the top row.
ROPE_LENGTH, ROPE_WOUND = 1.75, 1.0


@prop
def tin_duck(m):
    """A tin duck on its hinge, 0.26 long and 0.2 high, facing +X as it swims; origin at the hinge under its belly.
    Lying flat is the same model turned -85 about X."""
    body = slab([(-.13, .03), (-.1, .01), (.08, .01), (.12, .04), (.1, .09), (-.06, .1), (-.13, .07)], .012)
    neck = slab([(.04, .08), (.08, .08), (.1, .15), (.06, .17), (.03, .13)], .012)
    m.add("yellow", body, neck, slab([(-.07, .07), (.02, .07), (0, .1), (-.06, .1)], .016))
    m.add("crimson", slab([(.09, .14), (.13, .13), (.135, .145), (.1, .155)], .01))
    m.add("black", disc(.008, 8).at(.075, .145, .007), disc(.008, 8).turn(y=180).at(.075, .145, -.007))
    m.add("iron", box(.2, .012, .03).at(y=.004), rod((-.1, 0, -.02), (-.1, 0, .02), .006))


@prop
def gallery_wiper(m):
    """The wiper's pulley and rope, skinned to its one bone "Rope" at the origin, the pulley's axle. The rope hangs
    1.75 down to the arm's hook; blend shape "Rope" at 100 winds it up by 1.0."""
    m.add("brass", boss(.11, .05, 14).turn(y=90), ring(.11, .012, 14).turn(y=90), bone="Rope")
    m.add("iron", box(.05, .34, .08).at(-.05, .05, 0), box(.05, .34, .08).at(.05, .05, 0),
          *(cylinder(.03, .04, 8).turn(z=90).at(x, .2, 0) for x in (-.06, .06)), bone="Rope")
    m.add("cloth", cylinder(.012, ROPE_LENGTH, 6).at(y=-ROPE_LENGTH), bone="Rope")
    m.targets = {"Rope": lambda points: np.c_[np.zeros(len(points)),
                                              np.clip(-points[:, 1] / ROPE_LENGTH, 0, 1) * ROPE_WOUND,
                                              np.zeros(len(points))]}


@prop
def gallery_wiper_arm(m):
    """The clockwork arm, origin at the hook it hangs from; its mop of tin fingers reaches 0.45 below and 0.12
    forward to a duck's face."""
    m.add("brass", ring(.03, .006, 10).turn(x=90), lathe([(0, -.04), (.07, -.06), (.07, -.16), (0, -.18)], 12),
          around(boss(.015, .02, 6).at(.07, -.11, 0), 6, "y"))
    m.add("steel", rod((0, -.18, 0), (0, -.32, .06), .014), rod((0, -.32, .06), (0, -.4, .12), .012))
    m.add("rust", box(.16, .05, .03).at(0, -.42, .13),
          *(box(.012, .06, .006).at(x, -.47, .14) for x in np.linspace(-.07, .07, 6)))


@prop
def gallery_rail(m):
    """The wiper's rail, 2.4 long along X at the height of its origin, with its two brackets."""
    m.add("iron", box(2.4, .04, .06), box(.04, .2, .2).at(-1.15, .1, -.07), box(.04, .2, .2).at(1.15, .1, -.07))


@prop
def brass_bell(m):
    """A counter bell 0.1 across; press its button at the top."""
    m.add("dark_wood", cylinder(.06, .015, 12))
    m.add("brass", lathe([(0, .015), (.048, .018), (.045, .05), (.02, .07), (0, .072)], 14), cylinder(.006, .02, 6).at(y=.07))


@prop
def cork_gun(m):
    """Item. A toy gun of the gallery, barrel along +Z; it fires corks from (0, 0.03, 0.24)."""
    m.add("dark_wood", slab([(-.015, -.11), (.015, -.11), (.02, -.02), (-.02, -.02)], .03).turn(x=-70).at(z=-.05))
    m.add("brass", cylinder(.012, .3, 8).turn(x=90).at(0, .03, -.06))
    m.add("cloth", ball(.014, 6).at(0, .03, .245))


@prop
def cork(m):
    """Item. A cork as the gun fires it."""
    m.add("tan", lathe([(0, -.01), (.007, -.01), (.009, .01), (0, .01)], 8))


@prop
def prize_note(m):
    """A folded card as it lies in the prize drawer, face up."""
    m.add("page", box(.1, .002, .07))


@prop
def candle_stub(m):
    """Item. The Night Porter's candle in its tin holder; flame at (0, 0.1, 0)."""
    m.add("tin", lathe([(0, 0), (.045, 0), (.045, .01), (.012, .012), (0, .012)], 12),
          tube([(.045, .006, 0), (.06, .02, 0), (.06, .04, 0), (.045, .04, 0)], .004, 4))
    m.add("ivory", cylinder(.012, .08, 8).at(y=.012))
    m.add("lamp", ball(.008, 6).scale(y=1.8).at(y=.1))


@prop
def crust(m):
    """Item. A heel of bread."""
    m.add("tan", lathe([(0, 0), (.03, 0), (.034, .015), (.02, .03), (0, .034)], 8).scale(z=.7))


@prop
def sheet_bundle(m):
    """A bundle of sheets for the automaton's basket, 0.34 across."""
    m.add("page", box(.34, .09, .24, .03))


@prop
def laundry_automaton(m):
    """A mangle on wheels, 0.8 wide, 1.3 high to its basket's rim; its face to +Z, cheek lamps go at (+-0.22, 0.95,
    0.31). Origin on the floor at its middle."""
    m.add("green", box(.7, .7, .5, .03).at(0, .6, 0), box(.6, .28, .42, .02).at(0, 1.09, 0))
    m.add("iron", *(boss(.12, .06, 12).turn(y=90).at(x, .12, z) for x in (-.33, .33) for z in (-.16, .16)),
          box(.72, .04, .54).at(0, .24, 0))
    m.add("wood", *(cylinder(.05, .66, 10).turn(z=90).at(.33, y, .27) for y in (.5, .62)))
    m.add("brass", around(boss(.02, .02, 6).at(0, .9, .26), 1), ring(.06, .01, 10).at(0, .7, .26),
          rod((.35, .6, .2), (.48, .72, .2), .015), ball(.03, 6).at(.48, .72, .2))
    m.add("cloth", lathe([(0, 1.2), (.3, 1.21), (.33, 1.33), (.31, 1.34), (.28, 1.23), (0, 1.22)], 14).scale(z=.75))
    m.add("black", box(.34, .03, .02).at(0, .8, .26))


def cheek(name, material, note):
    def build(m):
        m.add("brass", ring(.045, .008, 10))
        m.add(material, ball(.04, 8).scale(z=.5))
    build.__name__ = name
    build.__doc__ = note
    return build


prop(cheek("automaton_cheek", "lamp", "One of the automaton's two amber cheek lamps, facing +Z."))
prop(cheek("automaton_cheek_alarm", "alarm_lamp", "One of the automaton's two red alarm lamps, facing +Z."))


# The Night Porter: the Warden's rig and build in a long nightshirt, bare-faced under a drooping nightcap.
NIGHTSHIRT = {"oilskin": "nightshirt", "rubber": "nightshirt"}


def porter_head(m):
    m.add("skin", ball(.1, 10).scale(.9, 1.15, 1).at(0, 1.76, .05), cylinder(.055, .12).at(0, 1.6, .03),
          ball(.022, 6).at(0, 1.74, .15), bone="Head")
    m.add("black", disc(.012, 6).at(.035, 1.79, .138).mirrored(), bone="Head")
    m.add("wool", tube([(0, 1.82, .05), (0, 1.92, .0), (.05, 1.96, -.08), (.12, 1.9, -.14)], (.1, .07, .04, .02), 10),
          bone="Head")
    m.add("ivory", ball(.025, 6).at(.12, 1.89, -.14), bone="Head")


def porter_body():
    m = Mesh()
    coat(m)
    porter_head(m)
    for side, x in SIDES.items():
        limbs(m, side, x)
    porter = Mesh()
    for material, group in m.groups.items():
        porter.groups.setdefault(NIGHTSHIRT.get(material, material), []).extend(group)
    return porter


def porter():
    """The Night Porter's figure on the Warden's rig, with the Warden's clips."""
    from .warden_clips import build
    return porter_body(), build()[1]
