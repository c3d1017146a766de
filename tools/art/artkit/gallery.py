"""The Filter House's Galleries: the tin-duck gallery and its wiper, the Night Porter's things and the laundry
automaton."""
from dataclasses import replace

import numpy as np

from .mesh import Mesh, ball, boss, box, cylinder, disc, hull, lathe, prop, ring, rod, slab, tube
from .parts import around, span
from .rig import blend
from .warden import SIDES, TORSO, coat_weights, garment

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
    m.add("hemp", cylinder(.02, ROPE_LENGTH, 8).at(y=-ROPE_LENGTH), bone="Rope")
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


# The Night Porter: the Warden's rig and build, bent with age, in a long nightshirt to the shins, bare-faced under a
# drooping nightcap, bare-handed, in felt slippers.
NIGHTSHIRT_HEM = .3


def porter_head(m):
    m.add("skin", ball(.1, 10).scale(.9, 1.15, 1).at(0, 1.76, .05), cylinder(.055, .12).at(0, 1.6, .03),
          ball(.022, 6).at(0, 1.74, .15), bone="Head")
    m.add("black", disc(.012, 6).at(.035, 1.79, .138).mirrored(), bone="Head")
    m.add("wool", tube([(0, 1.82, .05), (0, 1.92, .0), (.05, 1.96, -.08), (.12, 1.9, -.14)], (.1, .07, .04, .02), 10),
          bone="Head")
    m.add("ivory", ball(.025, 6).at(.12, 1.89, -.14), bone="Head")
    # White stubble round the jaw, and the ears that the cap leaves out.
    m.add("ivory", ball(.06, 8).scale(1.3, .6, 1).at(0, 1.69, .09), bone="Head")
    m.add("skin", ball(.026, 6).scale(.5, 1, 1).at(.092, 1.77, .04).mirrored(), bone="Head")


def nightshirt(m):
    """One long loose shirt from the shoulders to the shins, soft folds all the way down, a round collar and three
    cloth buttons at the neck; nothing over it."""
    skirt = garment([(NIGHTSHIRT_HEM, .27, .23, 0, .1), (.5, .265, .225, 0, .09), (.72, .255, .21, 0, .08),
                     (.9, .24, .19, 0, .06), (1.06, .22, .17, 0, .04)], .025)
    body = garment([(1.06, .22, .17, 0, .04), (1.2, .215, .165, 0, .035), (1.36, .23, .17, 0, .03),
                    (1.5, .225, .15, 0, .02), (1.58, .16, .12, 0, .01), (1.62, .08, .08, .01, 0)])
    m.add("nightshirt", skirt.two_sided(), body, bone=coat_weights)
    m.add("nightshirt", ring(.068, .012, 12, 4).turn(x=90).at(0, 1.6, .025), bone="Chest")
    for y, z in ((1.53, .155), (1.46, .168), (1.39, .174)):
        m.add("ivory", disc(.011, 6).at(0, y, z), bone=TORSO)


def porter_limbs(m, arms, side, x):
    """The arms go to `arms`: they hang from the stooped shoulders, straight down, not bent with the back."""
    arm = blend(1, (1.16, f"Forearm{side}"), (1.28, f"UpperArm{side}"))
    sleeve = tube([(.2, 1.56, 0), (.25, 1.42, 0), (.285, 1.29, 0), (.3, 1.2, 0), (.31, 1.08, 0), (.32, .97, 0)],
                  (.07, .08, .076, .078, .074, .07), 8)
    arms.add("nightshirt", sleeve.scale(x).at(*SHOULDERS_MOVED), bone=arm)
    hand = box(.04, .1, .085, .016).at(.33, .89) + tube([(.315, .92, .035), (.295, .88, .06)], .013, 5)
    for z in (-.03, -.01, .01, .03):
        hand += tube([(.335, .85, z), (.33, .8, z), (.305, .795, z)], .011, 5)
    arms.add("skin", hand.scale(x).at(*SHOULDERS_MOVED), bone=f"Hand{side}")
    leg = blend(1, (.1, f"Foot{side}"), (.2, f"Shin{side}"), (.48, f"Shin{side}"), (.6, f"Thigh{side}"))
    shin = lathe([(.04, .06), (.036, .12), (.045, .25), (.05, .4)], 8)
    m.add("skin", shin.at(.11 * x), bone=leg)
    outline = [(.05, 0, -.08), (.06, 0, .1), (.045, 0, .19), (.04, .05, .19), (.055, .075, .08), (.05, .1, -.06)]
    m.add("wool", hull([(s * w, y, z) for w, y, z in outline for s in (-1, 1)]).at(.11 * x), bone=f"Foot{side}")


# His stoop: the back bends forward from the small of it, a little more towards the neck, so that the head hangs
# ahead of the chest. Degrees at the top of the bend, and where the bend begins and ends.
STOOP_DEGREES, STOOP_FROM, STOOP_TO = 24, .95, 1.55


def stooped(shape):
    """The shape bent over as an old man stands: each point above the small of the back turned forward about it,
    by an angle that grows with its height."""
    height = shape.points[..., 1] - STOOP_FROM
    angle = np.radians(STOOP_DEGREES) * np.clip(height / (STOOP_TO - STOOP_FROM), 0, 1) ** 1.5
    cos, sin = np.cos(angle), np.sin(angle)
    points = shape.points.copy()
    above = height > 0
    points[..., 1] = np.where(above, STOOP_FROM + height * cos - shape.points[..., 2] * sin, shape.points[..., 1])
    points[..., 2] = np.where(above, shape.points[..., 2] * cos + height * sin, shape.points[..., 2])
    normals = shape.normals.copy()
    normals[..., 1] = np.where(above, shape.normals[..., 1] * cos - shape.normals[..., 2] * sin, normals[..., 1])
    normals[..., 2] = np.where(above, shape.normals[..., 2] * cos + shape.normals[..., 1] * sin, normals[..., 2])
    return replace(shape, points=points, normals=normals)


# Where the stoop takes the shoulders, from which the arms hang.
_SHOULDER_ANGLE = np.radians(STOOP_DEGREES) * min((1.55 - STOOP_FROM) / (STOOP_TO - STOOP_FROM), 1) ** 1.5
SHOULDERS_MOVED = (0, -(1.55 - STOOP_FROM) * (1 - np.cos(_SHOULDER_ANGLE)),
                   (1.55 - STOOP_FROM) * np.sin(_SHOULDER_ANGLE))


def porter_body():
    m, arms = Mesh(), Mesh()
    nightshirt(m)
    porter_head(m)
    for side, x in SIDES.items():
        porter_limbs(m, arms, side, x)
    porter = Mesh()
    for material, group in m.groups.items():
        porter.groups[material] = [(stooped(shape), bone) for shape, bone in group]
    for material, group in arms.groups.items():
        porter.groups.setdefault(material, []).extend(group)
    return porter


def porter():
    """The Night Porter's figure on the Warden's rig, with the Warden's clips."""
    from .warden_clips import build
    return porter_body(), build()[1]
