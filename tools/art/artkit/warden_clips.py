"""The Warden's clips. A pose is a dict of controls: angles for bones, and places for the hips and the ankles."""
import numpy as np
from scipy.spatial.transform import Rotation

from .mesh import euler, unit
from .rig import Rig, keyed
from .warden import ANKLE, BONES, SHIN, SIDES, THIGH, body

# Positive X leans the trunk forwards and swings a hanging limb back. HandL is in model space, so the lantern hangs.
STAND = {
    "hips": (0, 1.0, 0), "Hips": (0, 0, 0), "Spine": (5, 0, 0), "Chest": (7, 0, 0), "Head": (-7, 0, 6),
    "UpperArmL": (-22, 0, -6), "ForearmL": (-55, 0, 0), "HandL": (0, 0, 0),
    "UpperArmR": (-4, 0, 6), "ForearmR": (-14, 0, 0), "HandR": (12, 0, 0),
    "ankleL": (-.14, ANKLE, .07), "ankleR": (.14, ANKLE, -.06), "FootL": (0, -8, 0), "FootR": (0, 10, 0),
}
LANTERN_UP = {"UpperArmL": (-85, -12, -8), "ForearmL": (-42, 0, 0)}
SPANNER_UP = {"UpperArmR": (-140, 20, 12), "ForearmR": (-65, 0, 0), "HandR": (0, 0, 0)}
STOOP = {"hips": (0, .66, -.14), "Hips": (22, 0, 0), "Spine": (22, 0, 0), "Chest": (16, 0, 0), "Head": (-48, 0, 8),
         "UpperArmL": (-75, 0, -12), "ForearmL": (-65, 0, 0), "UpperArmR": (-35, 0, 14), "ForearmR": (-75, 0, 0)}
LYING = {"hips": (0, .19, -.35), "Hips": (-88, 0, 0), "Spine": (0, 0, 0), "Chest": (0, 0, 0), "Head": (8, 35, 0),
         "UpperArmL": (8, 0, -40), "ForearmL": (-8, 0, 0), "HandL": (-88, 30, 0), "UpperArmR": (8, 0, 45),
         "ForearmR": (-5, 0, 0), "HandR": (0, 80, 0), "ankleL": (-.2, .11, .54), "ankleR": (.2, .11, .45),
         "FootL": (-70, -20, 0), "FootR": (-55, 20, 0)}
SITTING = {"hips": (0, .24, -.33), "Hips": (-30, 0, 0), "Spine": (22, 0, 0), "Chest": (20, 0, 0), "Head": (15, 0, 0),
           "UpperArmL": (-45, 0, -25), "UpperArmR": (10, 0, 35), "HandR": (-40, 0, 0),
           "ankleL": (-.18, ANKLE, .3), "ankleR": (.18, ANKLE, .2)}


def solve(controls):
    """Turns controls into bone rotations, bending each leg to reach its ankle."""
    turns = {name: euler(*angles) for name, angles in controls.items() if name in BONES}
    hips = turns["Hips"]
    forearm = hips * turns["Spine"] * turns["Chest"] * turns["UpperArmL"] * turns["ForearmL"]
    turns["HandL"] = forearm.inv() * turns["HandL"]
    for side in SIDES:
        socket = np.subtract(BONES[f"Thigh{side}"][1], BONES["Hips"][1])
        reach = hips.inv().apply(np.subtract(controls[f"ankle{side}"], controls["hips"])) - socket
        length, up = min(np.linalg.norm(reach), THIGH + SHIN - 1e-3), -unit(reach)
        hinge = unit((1, 0, 0) - up * up[0])
        lift = np.degrees(np.arccos((THIGH ** 2 + length ** 2 - SHIN ** 2) / (2 * THIGH * length)))
        knee = 180 - np.degrees(np.arccos((THIGH ** 2 + SHIN ** 2 - length ** 2) / (2 * THIGH * SHIN)))
        thigh = Rotation.from_matrix(np.c_[hinge, up, np.cross(hinge, up)]) * euler(-lift)
        turns[f"Thigh{side}"], turns[f"Shin{side}"] = thigh, euler(knee)
        turns[f"Foot{side}"] = (hips * thigh * euler(knee)).inv() * turns[f"Foot{side}"]
    return controls["hips"], turns


def nudged(pose, **offsets):
    return {**pose, **{name: np.add(pose[name], offset) for name, offset in offsets.items()}}


def gait(seconds, speed, contact, lift, bob, swing, posture):
    """A stride whose planted foot moves back at `speed`. The left foot lands at the start and the right half way."""
    stride = speed * seconds * contact

    def controls(time):
        phase = time / seconds
        sin, cos = np.sin(2 * np.pi * phase), np.cos(2 * np.pi * phase)
        pose = nudged({**STAND, **posture}, hips=(-.025 * sin, -bob * np.cos(4 * np.pi * (phase - .06)), 0),
                      Hips=(0, 7 * cos, -2 * sin), Chest=(0, -12 * cos, 4 * sin), Head=(0, 5 * cos, -3 * sin),
                      UpperArmR=(-swing * cos, 0, 0), UpperArmL=(swing * .35 * cos, 0, 0), HandL=(12 * sin, 0, 4 * cos))
        for side, x in SIDES.items():
            cycle = (phase + (.5 if side == "R" else 0)) % 1
            air = max(cycle - contact, 0) / (1 - contact)
            z = stride * (.5 - cycle / contact) if cycle < contact else -stride / 2 * np.cos(np.pi * air)
            pitch = np.interp(cycle, (0, .1, contact - .15, contact + .05, .9, 1), (-14, 0, 0, 35, -5, -14))
            heel = .19 * np.sin(np.radians(max(pitch, 0)))
            pose[f"ankle{side}"] = (.12 * x, ANKLE + heel + lift * np.sin(np.pi * air), z - .03)
            pose[f"Foot{side}"] = (pitch, 6 * x, 0)
        return pose
    return controls


def idle(time):
    breath, sway = np.sin(time * 2 * np.pi / 1.5), np.sin(time * 2 * np.pi / 3)
    return nudged(STAND, hips=(.015 * sway, .004 * breath, 0), Chest=(2 * breath, 0, 0), Head=(-breath, 7 * sway, 0),
                  HandL=(4 * breath, 0, 3 * sway))


def climb(time):
    pose = {**STAND, "Head": (-28, 0, 0), "Spine": (2, 0, 0), "Chest": (0, 0, 0)}
    for side, x in SIDES.items():
        rise = x * np.sin(time * 2 * np.pi / 1.2)
        pose[f"ankle{side}"] = (.13 * x, .36 + .22 * rise, .2)
        pose[f"UpperArm{side}"] = (-85 + 35 * rise, 0, 5 * x)
        pose[f"Forearm{side}"] = (-60 - 25 * rise, 0, 0)
    return pose


def shock(time):
    a, b, c = (np.sin(time * 2 * np.pi * rate + rate) for rate in (7, 9, 5))
    return nudged(STAND, hips=(.015 * a, -.03 + .015 * b, 0), Spine=(-14 + 4 * b, 0, 3 * c), Chest=(-14, 7 * a, 0),
                  Head=(-22 + 9 * c, 12 * b, 9 * a), UpperArmL=(10 * a, 0, -35 + 8 * c), ForearmL=(14 * b, 0, 0),
                  UpperArmR=(12 * c, 0, 38 + 8 * b), ForearmR=(-55 + 16 * a, 0, 0), HandL=(20 * c, 0, 20 * a))


def look(yaw):
    return {**LANTERN_UP, "Spine": (5, yaw * .2, 0), "Chest": (5, yaw * .3, 0), "Head": (-6, yaw * .5, -yaw * .15)}


def attack(crouch, arm):
    """Wind up, strike at 0.5 s, follow through and recover."""
    wound = {**SPANNER_UP, "Spine": (-6, 12, 0), "Chest": (-6, 20, 0), "Head": (10, -28, 0), "hips": (0, .99, -.06)}
    hit = {"hips": (0, .92 - crouch * .2, .14), "Hips": (crouch * 20, 0, 0), "Spine": (14 + crouch * 10, -10, 0),
           "Chest": (12, -18, 0), "Head": (-18, 22, 0), "UpperArmR": (arm, 10, 4), "ForearmR": (-15, 0, 0),
           "HandR": (32, 0, 0), "UpperArmL": (5, 0, -28), "ankleL": (-.15, ANKLE, .4)}
    through = {**hit, "UpperArmR": (arm + 45, -10, -8)}
    stepping = {**wound, "ankleL": (-.15, .2, .22)}
    return keyed(STAND, {0: {}, .28: wound, .37: stepping, .5: hit, .66: through, 1.1: {}})


def chairside(nod):
    """Sat on a chair 0.45 m high, chin on the chest, the lantern in his lap; `nod` drops the head further."""
    return {"hips": (0, .5, -.28), "Hips": (-8, 0, 0), "Spine": (14, 0, 0), "Chest": (10, 0, 0),
            "Head": (32 + nod, 0, 6), "UpperArmL": (-35, 0, -10), "ForearmL": (-60, 0, 0), "HandL": (0, 0, 0),
            "UpperArmR": (-30, 0, 10), "ForearmR": (-70, 0, 0), "HandR": (20, 0, 0),
            "ankleL": (-.16, ANKLE, .2), "ankleR": (.16, ANKLE, .18), "FootL": (0, -8, 0), "FootR": (0, 10, 0)}


def doze(time):
    """Loops every 4 s: he breathes slowly where he sits."""
    breath = np.sin(time * 2 * np.pi / 4)
    return nudged(chairside(0), Chest=(2 * breath, 0, 0), Head=(2 * breath, 0, 0))


def nod(time):
    """Loops every 3 s: his head sinks, and jerks up at 2.2 s."""
    return keyed(chairside(0), {0: {}, 1.9: chairside(18), 2.2: chairside(-6), 3: {}})(time)


def build():
    """Returns the mesh and the animated rig."""
    glare = {**LANTERN_UP, "Spine": (12, 0, 0), "Head": (-18, 0, 20), "UpperArmR": (10, 0, 22), "ForearmR": (-70, 0, 0)}
    start = {"Spine": (-4, 0, 0), "Chest": (-4, 0, 0), "Head": (-6, 0, 0), "hips": (0, 1.01, -.04)}
    reach = {"UpperArmR": (-45, -15, 0), "ForearmR": (-45, 0, 0), "HandR": (70, 0, 0), "Chest": (8, -12, 0)}
    push = {**reach, "UpperArmR": (-78, 0, 0), "ForearmR": (-10, 0, 0), "hips": (0, .98, .08)}
    caught = {**STOOP, "Head": (-10, 15, 0), "UpperArmR": (-55, -15, 0), "ForearmR": (-20, 0, 0), "HandR": (-20, 0, 0)}
    tug = {"hips": (-.06, .9, -.14), "Spine": (10, -15, 6), "Head": (-30, -15, -10), "UpperArmR": (-30, 0, 45),
           "ankleR": (.14, .17, -.06), "FootR": (20, 10, 0)}
    reel = {"hips": (0, .8, -.16), "Hips": (-14, 0, 0), "Head": (-30, 0, 0), "UpperArmR": (-60, 0, 40), **LANTERN_UP}
    gauge = {"UpperArmR": (-95, -10, 0), "ForearmR": (-25, 0, 0), "HandR": (10, 0, 0), "Head": (-16, 0, 0)}
    tap = {**gauge, "ForearmR": (-40, 0, 0), "HandR": (30, 0, 0)}
    writing = {"UpperArmR": (-30, -25, 0), "ForearmR": (-85, 0, 0), "HandR": (20, 0, 0), "Head": (22, 0, 0),
               "UpperArmL": (-40, 20, -5), "ForearmL": (-80, 0, 0)}
    scribble = {**writing, "HandR": (30, 15, 0), "ForearmR": (-80, 0, 0)}
    stoke = {"hips": (0, .85, -.08), "Hips": (14, 0, 0), "Spine": (18, 0, 0), "Head": (-20, 0, 0),
             "UpperArmR": (-60, 0, 8), "ForearmR": (-50, 0, 0), "UpperArmL": (-55, 0, -8), "ForearmL": (-50, 0, 0),
             "ankleR": (.14, ANKLE, -.25)}
    thrust = {**stoke, "hips": (0, .88, .06), "UpperArmR": (-75, 0, 4), "ForearmR": (-15, 0, 0),
              "UpperArmL": (-70, 0, -4), "ForearmL": (-20, 0, 0)}
    plate = {"UpperArmR": (-45, -15, 0), "ForearmR": (-60, 0, 0), "HandR": (30, 0, 0), "Head": (18, 0, 0),
             "Spine": (12, 0, 0)}
    mouth = {**plate, "UpperArmR": (-60, -30, 12), "ForearmR": (-125, 0, 0), "Head": (0, 0, 0)}
    shrug = {"UpperArmR": (-15, 0, 35), "ForearmR": (-75, 0, 0), "HandR": (0, 0, -40), "Head": (-7, 0, 18),
             "Chest": (2, 0, 0)}
    shoulder = {"hips": (0, .98, .1), "Spine": (10, -20, 0), "Chest": (8, -25, 0), "Head": (-4, 20, 0),
                "UpperArmR": (-20, 0, 20), "ForearmR": (-40, 0, 0)}
    startled = {"hips": (0, .96, -.1), "Spine": (-12, 0, 0), "Chest": (-10, 0, 0), "Head": (-22, 0, 0),
                "UpperArmR": (-60, 0, 30), "ForearmR": (-80, 0, 0), **LANTERN_UP}
    lifted = {"ankleR": (.14, .3, .05), "Spine": (10, 0, 0), "Head": (10, 0, 0)}
    stamped = {"ankleR": (.14, ANKLE, .05), "Spine": (14, 0, 0), "Head": (16, 0, 0), "hips": (0, .97, 0)}
    turning = {"UpperArmR": (-40, -25, 0), "ForearmR": (-95, 0, 0), "HandR": (0, 0, 0), "Head": (25, -10, 0)}
    fidget = {**turning, "HandR": (0, 70, 0)}
    # A long gun held level at his chest in the right hand, its barrel on the left hand; the kick lifts the muzzle.
    aimed = {"Spine": (8, 0, 0), "Chest": (4, 0, 0), "Head": (4, 0, 0), "UpperArmR": (-10, -20, -10),
             "ForearmR": (-105, 0, 0), "HandR": (0, 0, 0), "UpperArmL": (-80, 60, -20), "ForearmL": (0, 0, 0)}
    kicked = {**aimed, "Spine": (0, 0, 0), "Chest": (-4, 0, 0), "Head": (-4, 0, 0), "ForearmR": (-118, 0, 0),
              "UpperArmL": (-92, 60, -20), "hips": (0, 1.0, -.04)}
    clips = [
        ("Idle", 3, idle, "loops"),
        ("Walk", 1.1, gait(1.1, 1.3, .58, .09, .022, 16, {"hips": (0, .955, 0), "Spine": (8, 0, 0)}),
         "loops; 1.3 m/s; footfalls at 0 (left) and 0.55"),
        ("Run", .7, gait(.7, 3, .42, .22, .03, 28, {
            "hips": (0, .92, 0), "Hips": (8, 0, 0), "Spine": (12, 0, 0), "Head": (-24, 0, 0),
            "UpperArmR": (-45, 0, 18), "ForearmR": (-85, 0, 0)}), "loops; 3 m/s; footfalls at 0 (left) and 0.35"),
        ("CrouchWalk", 1.2, gait(1.2, .8, .6, .07, .012, 8, STOOP),
         "loops; 0.8 m/s; 1.4 m tall; footfalls at 0 (left) and 0.6"),
        ("Climb", 1.2, climb, "loops; ladder about 0.4 ahead; rungs at 0.3 and 0.9"),
        ("LookAround", 4, keyed(STAND, {0: {}, .9: look(-75), 1.5: look(-68), 2.5: look(75), 3.1: look(68), 4: {}}),
         "loops; looks left at 0.9 and right at 2.5"),
        ("Alert", 1, keyed(STAND, {0: {}, .15: start, .45: glare, .75: glare, 1: {}}), "glares from 0.45"),
        ("OpenDoor", 1, keyed(STAND, {0: {}, .35: reach, .6: push, 1: {}}), "touches at 0.35, pushes until 0.6"),
        ("Attack", 1.1, attack(0, -105), "strikes at 0.5, at head height"),
        ("DownAttack", 1.1, attack(1, -90), "strikes at 0.5, at a crouching victim"),
        ("Shock", 1, shock, "loops"),
        ("Trapped", 1.6, keyed(STAND, {0: caught, .3: caught, .7: tug, .9: nudged({**STAND, **tug}, Spine=(8, 25, 0)),
                                       1.1: tug, 1.6: caught}), "loops; right foot held"),
        ("Fall", 1.2, keyed(STAND, {0: {}, .35: reel, .65: SITTING, .85: LYING, .97: nudged(LYING, Chest=(9, 0, 0)),
                                    1.2: LYING}), "lands at 0.65; ends on his back, head 1.3 behind the origin"),
        ("GetUp", 2, keyed(STAND, {0: LYING, .6: SITTING, 1.25: STOOP, 2: {}}), "from the end of Fall to standing"),
        # Staged moments and gestures. Each starts and ends standing, so that it fades in and out of Walk.
        ("TapGauge", 1.6, keyed(STAND, {0: {}, .35: gauge, .55: tap, .7: gauge, .9: tap, 1.1: gauge, 1.6: {}}),
         "raps a gauge at chest height 0.5 ahead at 0.55 and 0.9"),
        ("WriteLog", 2, keyed(STAND, {0: {}, .3: writing, .7: scribble, 1.1: writing, 1.5: scribble, 2: {}}),
         "writes in a book held at his waist; the book is in his hand from 0.2 to 1.8"),
        ("StokeBoiler", 2.2, keyed(STAND, {0: {}, .5: stoke, 1: thrust, 1.3: stoke, 1.7: thrust, 2.2: {}}),
         "stoops and thrusts a shovel into a firebox 0.7 ahead at 1 and 1.7"),
        ("Supper", 4, keyed(STAND, {0: {}, .6: plate, 1.1: mouth, 1.6: plate, 2.3: mouth, 2.8: plate, 4: {}}),
         "eats from a plate at a table: hand to mouth at 1.1 and 2.3"),
        ("Shrug", 1.2, keyed(STAND, {0: {}, .4: shrug, .8: shrug, 1.2: {}}), "shrugs from 0.4 to 0.8"),
        ("LookBack", 1.6, keyed(STAND, {0: {}, .6: look(-150), 1: look(-150), 1.6: {}}),
         "looks back over his right shoulder from 0.6 to 1"),
        ("ShoulderDoor", .8, keyed(STAND, {0: {}, .3: shoulder, .5: shoulder, .8: {}}),
         "leans his right shoulder into a door from 0.3 to 0.5"),
        ("Startle", .9, keyed(STAND, {0: {}, .12: startled, .5: startled, .9: {}}), "starts back at 0.12"),
        ("Stamp", 1.2, keyed(STAND, {0: {}, .35: lifted, .5: stamped, .8: stamped, 1.2: {}}),
         "stamps his right foot at 0.5"),
        ("Fidget", 2.5, keyed(STAND, {0: {}, .5: turning, 1.2: turning, 1.5: fidget, 2: turning, 2.5: {}}),
         "turns something small over in his right hand, in view from 0.4 to 2.1"),
        ("Aim", .9, keyed(STAND, {0: {}, .5: aimed, .9: aimed}),
         "raises a gun in his right hand level at his chest, 0.58 ahead of him, by 0.5, and holds it"),
        ("AimFire", 1.2, keyed(STAND, {0: aimed, .48: aimed, .54: kicked, .85: aimed, 1.2: aimed}),
         "held as at the end of Aim; the shot's kick at 0.5"),
        ("AimRecoil", .5, keyed(STAND, {0: aimed, .06: kicked, .5: aimed}), "the kick of a shot, from and back to Aim's end"),
        ("AimLower", .8, keyed(STAND, {0: aimed, .8: {}}), "from the end of Aim back to standing"),
        ("Doze", 4, doze, "loops; sat 0.45 m up on a chair behind him"),
        ("Nod", 3, nod, "loops; sat as in Doze, nodding off and jerking awake at 2.2"),
    ]
    rig = Rig(BONES)
    for name, seconds, controls, note in clips:
        rig.add_clip(name, seconds, lambda time, controls=controls: solve(controls(time)), note)
    return body(), rig


def keeper():
    """The gamekeeper: the Warden's figure with empty hands, for the gun and torch that he carries, and his clips."""
    return body(spanner=False), build()[1]
