"""The Warden's skeleton and body: oilskin coat, sou'wester, respirator and spanner; and his lantern."""
import numpy as np

from .mesh import Mesh, arc, prop, ball, boss, box, cylinder, disc, hull, lathe, loft, ring, rod, slab, tube
from .rig import blend

SIDES = {"L": -1, "R": 1}
THIGH, SHIN, ANKLE = .46, .44, .1
BONES = {"Hips": (None, (0, 1.02, 0)), "Spine": ("Hips", (0, 1.16, 0)), "Chest": ("Spine", (0, 1.38, 0)),
         "Head": ("Chest", (0, 1.66, .03))}
for _side, _x in SIDES.items():
    BONES.update({
        f"UpperArm{_side}": ("Chest", (.25 * _x, 1.55, 0)),
        f"Forearm{_side}": (f"UpperArm{_side}", (.3 * _x, 1.22, 0)),
        f"Hand{_side}": (f"Forearm{_side}", (.32 * _x, .92, 0)),
        f"Thigh{_side}": ("Hips", (.11 * _x, ANKLE + SHIN + THIGH, 0)),
        f"Shin{_side}": (f"Thigh{_side}", (.11 * _x, ANKLE + SHIN, 0)),
        f"Foot{_side}": (f"Shin{_side}", (.11 * _x, ANKLE, 0))})

TORSO = blend(1, (1.04, "Hips"), (1.2, "Spine"), (1.4, "Chest"))


def coat_weights(point):
    """The skirt follows whichever leg is under it; the rest follows the spine."""
    legs = np.interp(point[1], (.72, 1.04), (.9, 0))
    right = np.interp(point[0], (-.12, .12), (0, 1))
    knees = np.interp(point[1], (.4, .6), (.3, 0))
    weights = {bone: weight * (1 - legs) for bone, weight in TORSO(point).items()}
    for side, share in (("L", 1 - right), ("R", right)):
        weights.update({f"Thigh{side}": legs * share * (1 - knees), f"Shin{side}": legs * share * knees})
    return weights


def cape_weights(point):
    arm = np.interp(abs(point[0]), (.17, .33), (0, .75))
    return {"Chest": 1 - arm, "UpperArmR" if point[0] > 0 else "UpperArmL": arm}


def garment(sections, ragged=0.):
    """Cloth through (y, half width, half depth, z, depth of folds) sections, with a torn lower edge."""
    a = np.arange(24) * 2 * np.pi / 24
    pleats = np.sin(a * 7 + 1) * .7 + np.sin(a * 11) * .5
    rings = np.array([np.c_[w * np.sin(a) * (1 + fold * pleats), np.full(24, y),
                            z + d * np.cos(a) * (1 + fold * pleats)] for y, w, d, z, fold in sections])
    rings[0, :, 1] += ragged * np.random.RandomState(3).uniform(-1, 1, 24)
    return loft(rings, 70)


def coat(m):
    skirt = garment([(.42, .3, .25, -.01, .09), (.58, .285, .235, 0, .08), (.74, .265, .21, 0, .07),
                     (.9, .24, .185, 0, .05), (1.06, .205, .155, 0, .02)], .05)
    body = garment([(1.06, .205, .155, 0, .02), (1.14, .2, .15, 0, 0), (1.26, .22, .17, 0, .03),
                    (1.42, .24, .18, 0, .02), (1.56, .22, .14, 0, 0)])
    m.add("oilskin", skirt.two_sided(), body, bone=coat_weights)
    cape = garment([(1.33, .375, .215, -.01, .06), (1.46, .36, .215, -.015, .04), (1.58, .315, .185, -.02, .015),
                    (1.65, .2, .145, -.015, 0), (1.68, .1, .1, .01, 0)], .035)
    m.add("oilskin", cape.two_sided(), bone=cape_weights)
    collar = lathe([(.11, 0), (.125, .05), (.15, .11)], 12).two_sided()
    m.add("oilskin", collar.turn(x=28).at(0, 1.635, -.005), bone="Chest")
    m.add("rubber", garment([(1.07, .215, .165, 0, 0), (1.135, .21, .162, 0, 0)]), bone=TORSO)
    m.add("brass", ring(.042, .008, 4, 4).at(0, 1.1, .168), ring(.04, .004, 8, 3).at(-.12, 1.04, .165), bone=TORSO)
    for i in range(3):
        key = box(.008, .11, .006).at(y=-.05) + box(.025, .02, .006).at(.01, -.09)
        m.add("brass", key.turn(z=i * 16 - 16).at(-.12, 1.01, .19), bone="Hips")
    for y, z in ((1.19, .162), (1.28, .175), (1.42, .205), (1.52, .186)):
        m.add("brass", disc(.013, 6).at(.075, y, z - .004).mirrored(), bone=TORSO)
    m.add("leather", box(.13, .16, .08, .015).at(.11, 1.22, .175), bone="Spine")
    hose = np.array([(0, 1.665, .2), (0, 1.58, .245), (.03, 1.48, .25), (.08, 1.38, .235), (.11, 1.29, .185)])
    path = np.array([np.interp(np.linspace(0, 4, 21), range(5), axis) for axis in hose.T]).T
    m.add("rubber", tube(path, [.019 + .008 * (i % 2) for i in range(21)]),
          bone=blend(1, (1.28, "Spine"), (1.4, "Chest"), (1.5, "Chest"), (1.64, "Head")))


def head(m):
    m.add("rubber", ball(.108, 10).scale(.92, 1.2, 1).at(0, 1.77, .05), cylinder(.07, .12).at(0, 1.6, .03), bone="Head")
    face = lathe([(.088, 0), (.086, .035), (.06, .07), (0, .082)], 10).scale(1, 1, 1.2).turn(x=90)
    snout = lathe([(.058, 0), (.036, .075), (.036, .085)], 10).turn(x=122)
    m.add("bone_rubber", face.at(0, 1.765, .088), snout.at(0, 1.735, .135), bone="Head")
    m.add("brass", lathe([(.04, 0), (.043, .03), (.03, .035)], 10).turn(x=122).at(0, 1.695, .198), bone="Head")
    m.add("rubber", disc(.031).at(z=.035).turn(x=32).at(0, 1.695, .198), bone="Head")
    for material, shape in (("rubber", boss(.04, .04).at(z=-.04)), ("brass", ring(.034, .006, 12, 4)),
                            ("lens", disc(.029).at(z=.003))):
        m.add(material, shape.turn(y=18).at(.048, 1.79, .171).mirrored(), bone="Head")
    brow = box(.085, .022, .035).turn(y=18, z=17).at(.046, 1.822, .172)
    m.add("rubber", brow.mirrored(), boss(.03, .05, 8).turn(x=25, y=60).at(.055, 1.715, .13).mirrored(), bone="Head")
    a = np.arange(16) * 2 * np.pi / 16
    back = (1 - np.cos(a)) / 2
    sections = [(.185, .09, 1.85, .15), (.15, .04, 1.858, .07), (.115, 0, 1.865, .02), (.108, 0, 1.91, 0),
                (.07, 0, 1.945, 0), (0, 0, 1.955, 0)]
    hat = [np.c_[r * np.sin(a), y - droop * back + droop * .05 * np.sin(a * 5), .05 + (r + tail * back) * np.cos(a)]
           for r, tail, y, droop in sections]
    m.add("oilskin", loft(hat[2:]), loft(hat[:3]).two_sided(), bone="Head")


def limbs(m, side, x):
    arm = blend(1, (1.16, f"Forearm{side}"), (1.28, f"UpperArm{side}"))
    sleeve = tube([(.24, 1.57, 0), (.275, 1.42, 0), (.295, 1.29, 0), (.3, 1.22, 0), (.305, 1.15, 0), (.315, 1.02, 0),
                   (.32, .95, 0)], (.065, .074, .068, .074, .064, .06, .072), 8)
    m.add("oilskin", sleeve.scale(x), bone=arm)
    glove = box(.05, .12, .1, .016).at(.335, .88) + tube([(.32, .91, .04), (.295, .87, .07), (.295, .83, .06)], .015, 5)
    for z in (-.036, -.012, .012, .036):
        glove += tube([(.345, .84, z), (.34, .79, z), (.305, .785, z), (.295, .82, z)], .013, 5)
    m.add("rubber", glove.scale(x), bone=f"Hand{side}")
    leg = blend(1, (.1, f"Foot{side}"), (.2, f"Shin{side}"), (.48, f"Shin{side}"), (.6, f"Thigh{side}"))
    boot = lathe([(.062, .07), (.058, .2), (.075, .34), (.085, .45), (.07, .455), (.075, .54), (.08, .62), (.07, .9)],
                 8)
    m.add("rubber", boot.at(.11 * x), bone=leg)
    outline = [(.045, 0, -.085), (.068, 0, .1), (.04, 0, .21), (.04, .06, .2), (.06, .07, .1), (.045, .14, .04),
               (.05, .13, -.065)]
    m.add("rubber", hull([(s * w, y, z) for w, y, z in outline for s in (-1, 1)]).at(.11 * x), bone=f"Foot{side}")


def lantern(m):
    """His lamp, hung from its bail: the origin is at his grip, its base 0.42 below and the flame 0.3 below."""
    frame = lathe([(0, 0), (.075, 0), (.075, .04), (.05, .06)], 8) + lathe([(0, .19), (.08, .19), (.03, .24), (0, .26)])
    for angle in range(45, 360, 90):
        frame += rod((.068, .04, 0), (.068, .2, 0), .006, 4).turn(y=angle)
    frame += tube(arc(.065, 0, 180) * (1, 1.7, 1), .005, 4).turn(y=90).at(y=.2)
    m.add("brass", frame.at(y=-.42))
    m.add("cold_lamp", lathe([(.045, .055), (.06, .11), (.045, .19)], 8).at(y=-.42))


def tools(m):
    """The spanner in his right hand; his lantern is a model of its own, hung from HandL."""
    jaw = slab([(.03, .52), (.085, .55), (.09, .62), (.055, .69), (.04, .69)], .03)
    spanner = box(.045, .62, .022, .007).at(y=.19) + jaw.mirrored() + ring(.03, .012, 8, 4).at(y=-.14)
    spanner += slab([(-.02, .47), (.02, .47), (.08, .56), (0, .585), (-.08, .56)], .028)
    m.add("steel", spanner.turn(y=90).turn(x=128).at(.32, .82), bone="HandR")


def body(spanner=True):
    m = Mesh()
    coat(m)
    head(m)
    for side, x in SIDES.items():
        limbs(m, side, x)
    if spanner:
        tools(m)
    return m


@prop
def warden_lantern(m):
    """The Warden's lantern. Hangs from HandL: the origin is at his grip, its base at (0, -0.42, 0); light at
    (0, -0.3, 0)."""
    lantern(m)
