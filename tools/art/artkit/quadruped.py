"""A four-legged animal built from a handful of measurements: its skeleton, its body and its clips.

One `Build` gives the proportions (a cat, a dog or a pony differ only in these); `model(build, clips)` returns the
mesh and the animated rig. The animal faces +Z with its paws on the ground about the origin. A pose is a dict of
controls: (x, y, z) angles for bones, and "root" for the place of the hips. Positive X tips a bone's far end down
and forwards, so it swings a hanging leg back and lowers the head.
"""
from dataclasses import dataclass

import numpy as np

from .mesh import Mesh, ball, euler, lathe, loft, tube
from .rig import Rig, blend, keyed

SIDES = {"L": -1, "R": 1}
TAIL = 4


@dataclass(frozen=True)
class Build:
    length: float  # withers to rump, along the back
    height: float  # the ground to the withers
    girth: float  # half the width of the ribcage
    neck: float
    skull: float  # radius of the cranium
    snout: float  # length of the muzzle in front of the cranium
    ear: float  # height of an ear
    ear_width: float
    tail: float  # length of the tail
    tail_radius: float
    leg: float  # radius of a leg at the top
    paw: float  # radius of a paw
    coat: str  # material of the coat
    belly: str  # material of the chest, the muzzle and the paws
    eyes: str = "lens"


CAT = Build(length=.3, height=.25, girth=.075, neck=.09, skull=.055, snout=.035, ear=.045, ear_width=.03, tail=.3,
            tail_radius=.018, leg=.025, paw=.02, coat="tabby", belly="tabby_pale")

BESS = Build(length=.6, height=.55, girth=.13, neck=.2, skull=.09, snout=.11, ear=.08, ear_width=.055, tail=.42,
             tail_radius=.032, leg=.045, paw=.038, coat="collie", belly="collie_pale")


def bones(b):
    """{name: (parent, rest position)}: hips first, then the spine, the neck and head, the tail and the legs."""
    hip, withers = b.height * .96, b.height
    back, front = -b.length / 2, b.length / 2
    skeleton = {"Hips": (None, (0, hip, back)), "Spine": ("Hips", (0, hip * 1.02, 0)),
                "Chest": ("Spine", (0, withers, front)), "Neck": ("Chest", (0, withers + b.neck * .3, front + .02)),
                "Head": ("Neck", (0, withers + b.neck * .9, front + b.neck * .6))}
    parent = "Hips"
    for index in range(1, TAIL + 1):
        skeleton[f"Tail{index}"] = (parent, (0, hip + .01, back - .01 - b.tail * (index - 1) / TAIL))
        parent = f"Tail{index}"
    for side, x in SIDES.items():
        x *= b.girth * .75
        skeleton.update({
            f"UpperArm{side}": ("Chest", (x, withers * .8, front)),
            f"Forearm{side}": (f"UpperArm{side}", (x, withers * .45, front - .015)),
            f"PawF{side}": (f"Forearm{side}", (x, b.paw, front)),
            f"Thigh{side}": ("Hips", (x, hip * .85, back)),
            f"Shin{side}": (f"Thigh{side}", (x, hip * .5, back + b.length * .12)),
            f"Hock{side}": (f"Shin{side}", (x, hip * .22, back - b.length * .06)),
            f"PawH{side}": (f"Hock{side}", (x, b.paw, back - b.length * .03))})
    return skeleton


def body(b):
    skeleton = bones(b)
    where = {name: np.array(position) for name, (_, position) in skeleton.items()}
    m = Mesh()
    a = np.arange(16) * 2 * np.pi / 16
    # The trunk: rump, waist, ribs and shoulders, lofted along Z.
    sections = [(where["Hips"][2] - .03, .6, .5), (where["Hips"][2], .95, .85), (0, .85, .8),
                (where["Chest"][2] - .03, 1, 1), (where["Chest"][2] + .03, .75, .8)]
    rings = []
    for z, width, depth in sections:
        centre = np.interp(z, (where["Hips"][2], where["Chest"][2]), (where["Hips"][1], where["Chest"][1])) - .02
        rings.append(np.c_[b.girth * width * np.sin(a), centre + b.girth * 1.1 * depth * np.cos(a), np.full(16, z)])
    trunk = blend(2, (where["Hips"][2], "Hips"), (0, "Spine"), (where["Chest"][2], "Chest"))
    m.add(b.coat, loft(rings), bone=trunk)
    # The neck and the head: cranium, muzzle, nose, eyes and ears.
    m.add(b.coat, tube([where["Chest"] + (0, .01, 0), where["Neck"], where["Head"]], b.girth * .55, 10),
          bone=blend(1, (where["Neck"][1] - .02, "Neck"), (where["Head"][1] - .01, "Head")))
    skull = where["Head"] + (0, b.skull * .3, b.skull * .2)
    m.add(b.coat, ball(b.skull, 12).scale(1.05, .92, 1).at(*skull), bone="Head")
    muzzle = lathe([(b.skull * .55, 0), (b.skull * .5, b.snout * .6), (b.skull * .3, b.snout), (0, b.snout * 1.05)],
                   10).turn(x=96).at(*(skull + (0, -b.skull * .3, b.skull * .7)))
    m.add(b.belly, muzzle, bone="Head")
    nose = skull + (0, -b.skull * .25, b.skull * .72 + b.snout)
    m.add("rubber", ball(b.skull * .14, 6).at(*nose), bone="Head")
    for side in (-1, 1):
        m.add(b.eyes, ball(b.skull * .2, 8).scale(1, .8, .6).at(*(skull + (side * b.skull * .45, .005, b.skull * .85))),
              bone="Head")
        ear = lathe([(b.ear_width, 0), (b.ear_width * .5, b.ear * .6), (0, b.ear)], 4).scale(1, 1, .35)
        m.add(b.coat, ear.turn(z=-side * 18).at(*(skull + (side * b.skull * .55, b.skull * .7, -.005))), bone="Head")
    # The tail, each quarter on its bone.
    points = [where[f"Tail{index}"] for index in range(1, TAIL + 1)]
    points.append(points[-1] + (points[-1] - points[-2]))
    path = np.array([np.interp(np.linspace(0, TAIL, 3 * TAIL + 1), range(TAIL + 1), axis) for axis in np.array(points).T]).T
    stops = [(where[f"Tail{index}"][2], f"Tail{index}") for index in range(TAIL, 0, -1)]
    m.add(b.coat, tube(path, np.linspace(b.tail_radius, b.tail_radius * .55, len(path)), 8), bone=blend(2, *stops))
    # The legs: a tapering tube down each chain of bones, and a paw.
    for side in SIDES:
        for chain in ((f"UpperArm{side}", f"Forearm{side}", f"PawF{side}"),
                      (f"Thigh{side}", f"Shin{side}", f"Hock{side}", f"PawH{side}")):
            joints = [where[name] for name in chain]
            radii = np.linspace(b.leg * (1.6 if chain[0].startswith("Thigh") else 1.2), b.paw * .8, len(joints))
            for (top, bottom), (r0, r1), name in zip(zip(joints, joints[1:]), zip(radii, radii[1:]), chain):
                m.add(b.coat, tube([top, bottom], (r0, r1), 8), bone=name)
            m.add(b.belly, ball(b.paw, 8).scale(1, .6, 1.3).at(*(joints[-1] + (0, -b.paw * .4, b.paw * .5))),
                  bone=chain[-1])
    return m


def solve(b, controls):
    """Turns controls into the root's place and the bones' local rotations."""
    rest = bones(b)
    root = np.add(rest["Hips"][1], controls.get("root", (0, 0, 0)))
    return root, {name: euler(*controls.get(name, (0, 0, 0))) for name in rest}


def legs(angles):
    """{leg: (upper, lower, paw)} angles as controls for the four chains."""
    pose = {}
    for leg, (upper, lower, paw) in angles.items():
        side, hind = leg[-1], leg.startswith("H")
        names = (f"Thigh{side}", f"Shin{side}", f"Hock{side}") if hind else (f"UpperArm{side}", f"Forearm{side}",
                                                                               f"PawF{side}")
        pose.update({name: (angle, 0, 0) for name, angle in zip(names, (upper, lower, paw))})
    return pose


def gait(seconds, swing, lift, bob, phases):
    """A stride in place: each leg swings back while planted and lifts as it comes forward. `phases` are the legs'
    offsets in the cycle, keyed FL, FR, HL, HR."""
    def controls(time):
        pose = {"root": (0, -bob * np.cos(4 * np.pi * time / seconds), 0)}
        angles = {}
        for leg, offset in phases.items():
            cycle = (time / seconds + offset) % 1
            planted = cycle < .6
            back = np.interp(cycle, (0, .6, 1), (-swing, swing, -swing))
            bend = lift * np.sin(np.pi * (cycle - .6) / .4) if not planted else 0
            angles[leg] = (back - bend * .6, bend * (1.4 if leg[0] == "F" else -1.4), -bend * .5)
        pose.update(legs(angles))
        sway = np.sin(2 * np.pi * time / seconds)
        pose.update({"Head": (0, 3 * sway, 0), "Tail1": (-20, 8 * sway, 0), "Tail2": (8, 10 * sway, 0),
                     "Tail3": (10, 8 * sway, 0), "Tail4": (8, 5 * sway, 0)})
        return pose
    return controls


def tail(lift, sway, curl=0):
    return {f"Tail{index}": (-lift if index == 1 else curl, sway * index / 2, 0) for index in range(1, TAIL + 1)}


def model(b, clips):
    """The mesh and the rig with `clips`: (name, seconds, controls(time), note) rows."""
    rig = Rig(bones(b))
    for name, seconds, controls, note in clips:
        rig.add_clip(name, seconds, lambda time, controls=controls: solve(b, controls(time)), note)
    return body(b), rig


def cat():
    """The station cat: walk, trot, and its rests and temper."""
    b = CAT
    drop = b.height * .96
    # Lying: the trunk on the floor, the legs folded under it.
    folded = legs({"FL": (-70, 120, -50), "FR": (-70, 120, -50), "HL": (-80, -100, 90), "HR": (-80, -100, 90)})
    sphinx = {"root": (0, -drop + b.girth * .9, 0), **folded, "Neck": (-25, 0, 0), "Head": (20, 0, 0),
              **tail(10, 20, 15)}
    # Curled up asleep: the spine bent into a crescent, the head tucked to the tail.
    curled = {**sphinx, "root": (0, -drop + b.girth * .8, 0), "Hips": (0, -35, 12), "Spine": (0, -40, 0),
              "Chest": (0, -40, 0), "Neck": (15, -30, 0), "Head": (40, -20, 20),
              **{f"Tail{index}": (0, -45, 0) for index in range(1, TAIL + 1)}}
    # Sitting: the rump down, the chest up on straight forelegs.
    sitting = {"root": (0, -drop + b.girth * .6, .02), "Hips": (-48, 0, 0), "Chest": (-5, 0, 0),
               **legs({"FL": (48, 0, 0), "FR": (48, 0, 0), "HL": (-40, -110, 95), "HR": (-40, -110, 95)}),
               "Neck": (-10, 0, 0), "Head": (40, 0, 0), **tail(-60, 20, 12)}
    licking = {**sitting, **legs({"FR": (-40, 120, 40)}), "Neck": (10, 10, 0), "Head": (60, 15, 15)}
    washing = {**licking, "Head": (40, 25, 25), **legs({"FR": (-70, 100, 40)})}
    # Kneading: lying up, the forepaws treading in turn.
    left, right = ({**sphinx, **legs({paw: (-30, 40, -10)})} for paw in ("FL", "FR"))
    # Hissing: the back arched, the head low and thrust out, the tail bristling up.
    arched = {"root": (0, .03, -.01), "Hips": (-12, 0, 0), "Spine": (-18, 0, 0), "Chest": (25, 0, 0),
              **legs({"FL": (5, 0, 0), "FR": (5, 0, 0), "HL": (12, 0, 0), "HR": (12, 0, 0)}),
              "Neck": (-25, 0, 0), "Head": (30, 0, -8), **tail(70, 0, -15)}
    clips = [
        ("Idle", 3, lambda t: {"root": (0, .002 * np.sin(t * 2 * np.pi / 1.5), 0), **tail(-10, 15 * np.sin(t * 2.1)),
                               "Head": (0, 10 * np.sin(t * 2 * np.pi / 3), 0)}, "loops; stands, its tail swaying"),
        ("Walk", 1, gait(1, 18, 35, .006, {"HL": 0, "FL": .25, "HR": .5, "FR": .75}), "loops; 0.45 m/s"),
        ("Trot", .5, gait(.5, 26, 45, .012, {"HL": 0, "FR": 0, "HR": .5, "FL": .5}), "loops; 1.4 m/s"),
        ("Curl", 4, lambda t: {**curled, "Spine": (0, -40, 3 * np.sin(t * 2 * np.pi / 4))},
         "loops; curled up asleep on the floor, breathing"),
        ("Groom", 3, keyed(sitting, {0: {}, .6: licking, 1.2: washing, 1.8: licking, 2.4: washing, 3: {}}),
         "loops; sits and washes its face with its right forepaw"),
        ("Knead", 2, keyed(sphinx, {0: {}, .5: left, 1: {}, 1.5: right, 2: {}}),
         "loops; lying up, treading with each forepaw in turn"),
        ("Hiss", 1.2, keyed({name: (0, 0, 0) for name in arched}, {0: {}, .2: arched, .9: arched, 1.2: {}}), "arches and hisses from 0.2 to 0.9"),
    ]
    return model(b, clips)


def dog():
    """Bess, the keeper's sheepdog: she walks and runs her round, barks and growls at what she sees, naps where she
    stands, goes down when struck, and, calmed, sits, sniffs and stretches."""
    b = BESS
    drop = b.height * .96
    # Lying: the belly on the ground, the forelegs out in front, the hind legs folded.
    lying = {"root": (0, -drop + b.girth * 1.2, 0), **legs({"FL": (-85, 10, 0), "FR": (-85, 10, 0),
                                                              "HL": (-75, -105, 95), "HR": (-75, -105, 95)}),
             "Neck": (-10, 0, 0), "Head": (10, 0, 0), **tail(-30, 25, 10)}
    asleep = {**lying, "Neck": (20, -25, 0), "Head": (35, -15, 10), **tail(-20, -40, 10)}
    # Down on her side, struck or thrown.
    fallen = {"root": (0, -drop + b.girth * 1.1, 0), "Hips": (0, 0, 80), **legs({"FL": (-20, 20, 0), "FR": (-30, 10, 0),
                                                                                 "HL": (20, -20, 0), "HR": (10, -30, 0)}),
              "Neck": (0, 0, -10), "Head": (0, 0, -15), **tail(0, 0, 0)}
    sitting = {"root": (0, -drop + b.girth * 1.8, .03), "Hips": (-45, 0, 0), "Chest": (-8, 0, 0),
               **legs({"FL": (45, 0, 0), "FR": (45, 0, 0), "HL": (-45, -110, 100), "HR": (-45, -110, 100)}),
               "Neck": (-15, 0, 0), "Head": (30, 0, 0), **tail(-70, 15, 0)}
    # Barking: the forelegs braced, the head thrown forward and up at each bark.
    braced = {**legs({"FL": (-12, 0, 0), "FR": (-12, 0, 0), "HL": (10, 0, 0), "HR": (10, 0, 0)}), **tail(40, 0, 0)}
    bark = {**braced, "Neck": (-25, 0, 0), "Head": (-20, 0, 0), "root": (0, .015, .02)}
    growl = {**braced, "root": (0, -.06, -.03), "Chest": (12, 0, 0), "Neck": (15, 0, 0), "Head": (-15, 0, 0),
             **tail(-10, 0, 0)}
    sniff = {"Chest": (15, 0, 0), "Neck": (45, 0, 0), "Head": (25, 0, 0), **legs({"FL": (10, 0, 0), "FR": (10, 0, 0)}),
             **tail(20, 10, 0)}
    stretch = {"root": (0, -.1, -.05), "Chest": (25, 0, 0), **legs({"FL": (-60, 0, 0), "FR": (-60, 0, 0)}),
               "Neck": (-20, 0, 0), **tail(50, 0, 0)}
    clips = [
        ("Idle", 3, lambda t: {"root": (0, .003 * np.sin(t * 2 * np.pi / 1.5), 0), **tail(10, 20 * np.sin(t * 3)),
                               "Head": (0, 12 * np.sin(t * 2 * np.pi / 3), 0)}, "loops; stands, wagging"),
        ("Walk", 1, gait(1, 20, 35, .01, {"HL": 0, "FL": .25, "HR": .5, "FR": .75}), "loops; 1.2 m/s"),
        ("Run", .45, gait(.45, 34, 55, .03, {"HL": 0, "HR": .1, "FL": .5, "FR": .6}), "loops; 4 m/s, a gallop"),
        ("Bark", 1.2, keyed({name: (0, 0, 0) for name in {**bark, **braced}},
                            {0: braced, .2: bark, .4: braced, .6: bark, .8: braced, 1.2: {}}),
         "barks at 0.2 and 0.6"),
        ("Growl", 1.5, keyed({name: (0, 0, 0) for name in growl}, {0: {}, .3: growl, 1.2: growl, 1.5: {}}),
         "crouches and growls, head low"),
        ("Nap", 4, lambda t: {**asleep, "Spine": (3 * np.sin(t * 2 * np.pi / 4), 0, 0)},
         "loops; asleep on the ground where she stood, breathing"),
        ("LieDown", .8, keyed({name: (0, 0, 0) for name in asleep}, {0: {}, .8: asleep}), "from standing to asleep"),
        ("Fall", 1, keyed({name: (0, 0, 0) for name in fallen}, {0: {}, .4: fallen, 1: fallen}),
         "knocked over; lands at 0.4 and lies on her side"),
        ("GetUp", 1.2, keyed({name: (0, 0, 0) for name in fallen}, {0: fallen, .6: lying, 1.2: {}}),
         "from the end of Fall to standing"),
        ("Sit", 3, keyed({name: (0, 0, 0) for name in sitting}, {0: {}, .5: sitting, 2.5: sitting, 3: {}}),
         "sits a while and stands again"),
        ("Sniff", 2.4, keyed({name: (0, 0, 0) for name in sniff}, {0: {}, .4: sniff, 2: sniff, 2.4: {}}),
         "noses the ground"),
        ("Stretch", 2, keyed({name: (0, 0, 0) for name in stretch}, {0: {}, .6: stretch, 1.4: stretch, 2: {}}),
         "bows and stretches"),
    ]
    return model(b, clips)


PONY = Build(length=.85, height=1.05, girth=.24, neck=.42, skull=.11, snout=.2, ear=.1, ear_width=.045, tail=.55,
             tail_radius=.05, leg=.06, paw=.055, coat="pony_bay", belly="pony_muzzle")


def pony():
    """The paddock's pony: its gaits, the charge with its head down, dazed on its side, and rearing."""
    b = PONY
    drop = b.height * .96
    # Charging: the head low and thrust out, the legs at full stretch, the tail streaming.
    charge_gait = gait(.4, 34, 55, .05, {"HL": 0, "HR": .1, "FL": .5, "FR": .6})

    def charge(time):
        return {**charge_gait(time), "Neck": (35, 0, 0), "Head": (20, 0, 0), **tail(60, 5 * np.sin(time * 15))}
    # Dazed: down on its belly, the legs folded, the head swaying low.
    folded = legs({"FL": (-70, 120, -50), "FR": (-70, 120, -50), "HL": (-80, -100, 90), "HR": (-80, -100, 90)})
    down = {"root": (0, -drop + b.girth * 1.3, 0), **folded, "Neck": (30, 0, 0), "Head": (25, 0, 0), **tail(-10, 0)}
    # Rearing: up on its hind legs, the forelegs tucked and pawing.
    up = {"root": (0, .25, -.15), "Hips": (-40, 0, 0), **legs({"HL": (40, -30, 0), "HR": (40, -30, 0),
                                                               "FL": (-80, 110, 0), "FR": (-60, 100, 0)}),
          "Neck": (-20, 0, 0), "Head": (30, 0, 0), **tail(-20, 0)}
    clips = [
        ("Idle", 4, lambda t: {"root": (0, .004 * np.sin(t * 2 * np.pi / 2), 0), **tail(-10, 12 * np.sin(t * 1.6)),
                               "Neck": (10 + 8 * np.sin(t * 2 * np.pi / 4), 0, 0)}, "loops; stands, its tail swishing"),
        ("Walk", 1.2, gait(1.2, 18, 30, .015, {"HL": 0, "FL": .25, "HR": .5, "FR": .75}), "loops; 1 m/s"),
        ("Trot", .7, gait(.7, 24, 40, .03, {"HL": 0, "FR": 0, "HR": .5, "FL": .5}), "loops; 2 m/s"),
        ("Gallop", .5, gait(.5, 32, 50, .05, {"HL": 0, "HR": .1, "FL": .5, "FR": .6}), "loops; 5 m/s"),
        ("Charge", .4, charge, "loops; the head down, 3.5 m/s"),
        ("Dazed", 3, lambda t: {**down, "Head": (25 + 8 * np.sin(t * 2 * np.pi / 3), 12 * np.sin(t * 2 * np.pi / 1.5),
                                                 0)}, "loops; lying folded up, its head swaying"),
        ("Rear", 1.5, keyed({name: (0, 0, 0) for name in up}, {0: {}, .4: up, 1.1: up, 1.5: {}}),
         "up on its hind legs from 0.4 to 1.1 s"),
    ]
    return model(b, clips)
