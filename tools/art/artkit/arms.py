"""The player's right arm, in camera space. The fist closes round an upright item held at the Grip node."""
import numpy as np

from .mesh import Mesh, ball, box, euler, tube
from .rig import Rig, keyed

GRIP = np.array([.22, -.19, .45])
BONES = {"Arm": (None, (.38, -.4, .08)), "Hand": ("Arm", tuple(GRIP + (.04, -.025, -.075))),
         "Fingers": ("Hand", tuple(GRIP + (.036, 0, .012))), "Grip": ("Hand", tuple(GRIP))}
REST = {"shift": (0, 0, 0), "Arm": (0, 0, 0), "Hand": (0, 0, 0), "Fingers": (0, 0, 0)}


def body():
    m = Mesh()
    elbow, wrist = (np.array(BONES[bone][1]) for bone in ("Arm", "Hand"))

    def along(*fractions):
        return [wrist + (elbow - wrist) * fraction for fraction in fractions]
    sleeve = tube(along(.1, .11, .2, .21, .32, .42, .55, .7, 1, 1.9),
                  (.034, .043, .044, .04, .05, .046, .055, .052, .06, .065), 10)
    m.add("wool", sleeve, bone="Arm")
    m.add("leather", tube(along(-.06, .02, .12), (.026, .028, .035), 10), ball(.028).at(*wrist), bone="Hand")
    palm = box(.034, .086, .095, .013).turn(x=-10, y=-4).at(.038, -.005, -.025)
    thumb = tube([(.032, -.005, -.062), (.005, .02, -.045), (-.018, .034, -.024), (-.027, .036, .002),
                  (-.026, .035, .012)], (.02, .018, .0125, .011, .006), 8)
    m.add("leather", palm.at(*GRIP), thumb.at(*GRIP), bone="Hand")
    for y, size in ((.031, 1), (.01, 1.06), (-.011, 1), (-.031, .88)):
        path = np.array([(.038, 0, .008), (.028, 0, .03), (.002, 0, .036), (-.02, 0, .022), (-.025, 0, .002),
                         (-.023, 0, -.005)]) * size
        finger = tube(path, (.012, .012, .011, .0105, .0095, .005)) + ball(.0135, 6).at(*path[0])
        m.add("leather", finger.at(y=y).at(*GRIP), bone="Fingers")
    return m


def build():
    """Returns the mesh and the animated rig."""
    away = {"shift": (.05, -.3, -.12), "Arm": (30, 0, 0)}
    reach = {"shift": (-.1, .06, .16), "Hand": (12, 0, 25), "Fingers": (0, 65, 0)}
    toss = {"shift": (-.06, .08, .15), "Hand": (25, 0, 35), "Fingers": (0, 75, 0)}
    thrust = {"shift": (-.11, .06, .14), "Hand": (14, 0, 0)}
    clips = [
        ("None", 1, {0: away, 1: away}, "loops; out of view"),
        ("Hold", 3, {0: {}, 1.5: {"shift": (-.002, .006, 0), "Hand": (-1.5, 0, 1)}, 3: {}}, "loops"),
        ("Take", .6, {0: away, .25: reach, .35: {**reach, "Fingers": (0, 0, 0)}, .6: {}}, "grasps at 0.3; ends held"),
        ("DropItem", .5, {0: {}, .08: {"shift": (0, .02, -.04)}, .22: toss, .5: away}, "lets go at 0.2; ends away"),
        ("Use", .6, {0: {}, .2: thrust, .36: {**thrust, "Hand": (14, 0, -45)}, .6: {}}, "touches at 0.2, then twists"),
    ]
    rig = Rig(BONES)
    for name, seconds, keys, note in clips:
        def pose(time, curve=keyed(REST, keys)):
            controls = curve(time)
            return controls.pop("shift") + BONES["Arm"][1], {bone: euler(*a) for bone, a in controls.items()}
        rig.add_clip(name, seconds, pose, note)
    return body(), rig
