"""The drowned engineer: the Warden's rig and figure without the lantern and the spanner, pale and glowing."""
import numpy as np

from .mesh import Mesh
from .rig import Rig, keyed
from .warden import BONES, SIDES, coat, head, limbs
from .warden_clips import STAND, gait, solve, nudged

# Whatever a part of the Warden is made of, the engineer's is one of two pale, glowing stuffs: his skin and his
# sodden clothes.
PALE = {"bone_rubber": "ghost_face", "lens": "ghost_face"}

# Both arms hang: there is no lantern in his left hand. HandL is held in model space, as the Warden's is.
HANGING = {"UpperArmL": (-4, 0, -6), "ForearmL": (-14, 0, 0), "HandL": (0, 0, 0), "Head": (4, 0, 8)}
REST = {**STAND, **HANGING}
LIFT = {"UpperArmR": (-95, 5, 10), "ForearmR": (-30, 0, 0), "HandR": (0, 0, 0), "Chest": (4, -10, 0),
        "Head": (10, -8, 0)}


def body():
    m = Mesh()
    coat(m)
    head(m)
    for side, x in SIDES.items():
        limbs(m, side, x)
    ghost = Mesh()
    for material, group in m.groups.items():
        ghost.groups.setdefault(PALE.get(material, "ghost"), []).extend(group)
    return ghost


def idle(time):
    """He stands and sways, as if in water."""
    drift, breath = np.sin(time * 2 * np.pi / 4), np.sin(time * 2 * np.pi / 2)
    return nudged(REST, hips=(.02 * drift, .01 * breath, 0), Chest=(2 * breath, 3 * drift, 0),
                  Head=(-2 * breath, 9 * drift, 3 * drift), UpperArmL=(3 * drift, 0, 0), UpperArmR=(-3 * drift, 0, 0))


def wind(time):
    """The right hand turns a crank a turn a second, at the height of his waist."""
    a = 2 * np.pi * time
    return nudged({**REST, **LIFT, "UpperArmR": (-60, 5, 10), "ForearmR": (-45, 0, 0)},
                  UpperArmR=(12 * np.sin(a), 0, 6 * np.cos(a)), ForearmR=(14 * np.cos(a), 0, 0),
                  HandR=(0, 0, 25 * np.sin(a)), Chest=(2 * np.sin(a), 0, 0))


def build():
    """Returns the mesh and the animated rig."""
    clips = [
        ("Idle", 4, idle, "loops; sways as if under water"),
        ("Walk", 1.6, gait(1.6, .9, .62, .05, .012, 8, {"hips": (0, .97, 0), **HANGING}),
         "loops; 0.9 m/s, a slow drift; footfalls at 0 (left) and 0.8"),
        ("Run", .9, gait(.9, 2.4, .45, .16, .025, 22, {"hips": (0, .93, 0), "Spine": (12, 0, 0), **HANGING}),
         "loops; 2.4 m/s; footfalls at 0 (left) and 0.45"),
        ("LiftArm", 1.2, keyed(REST, {0: {}, .5: LIFT, .9: LIFT, 1.2: nudged({**REST, **LIFT}, ForearmR=(-15, 0, 0))}),
         "reaches out with the right hand, level at 0.5, and holds it"),
        ("Wind", 1, wind, "loops; turns a crank at his right side once a second"),
    ]
    rig = Rig(BONES)
    for name, seconds, controls, note in clips:
        rig.add_clip(name, seconds, lambda time, controls=controls: solve(controls(time)), note)
    return body(), rig
