"""Skeletons, and clips sampled from pose functions."""
from dataclasses import dataclass, field

import numpy as np
from scipy.interpolate import PchipInterpolator

FRAMES_PER_SECOND = 30


@dataclass
class Clip:
    name: str
    note: str
    times: np.ndarray
    rotations: dict  # bone: one quaternion (x, y, z, w) for each time
    positions: np.ndarray  # of the root bone


@dataclass
class Rig:
    """`bones` maps a name to (parent, rest position in the model); the root is first. Rest rotations are identity."""
    bones: dict
    clips: list = field(default_factory=list)

    def add_clip(self, name, seconds, pose, note):
        """Samples pose(time), which returns the root's position and {bone: local rotation}."""
        times = np.linspace(0, seconds, round(seconds * FRAMES_PER_SECOND) + 1)
        positions, poses = zip(*(pose(time) for time in times))
        rotations = {bone: np.array([p[bone].as_quat() for p in poses]) for bone in poses[0]}
        for track in rotations.values():
            for i in range(1, len(track)):
                if track[i] @ track[i - 1] < 0:
                    track[i] *= -1
        self.clips.append(Clip(name, note, times, rotations, np.array(positions)))

    def path(self, bone):
        parent = self.bones[bone][0]
        return f"{self.path(parent)}/{bone}" if parent else bone


def keyed(base, keys):
    """A function of time easing through {time: controls}. What a key leaves out is taken from `base`."""
    times = sorted(keys)
    held = [-1, *times, times[-1] + 1]
    curves = {}
    for control, default in base.items():
        values = [keys[time].get(control, default) for time in times]
        curves[control] = PchipInterpolator(held, np.array([values[0], *values, values[-1]], float))
    return lambda time: {control: curve(time) for control, curve in curves.items()}


def blend(axis, *stops):
    """A bone weighting that fades between (coordinate, bone) stops, given in rising order along an axis."""
    places, bones = zip(*stops)
    return lambda point: {bone: np.interp(point[axis], places, [b == bone for b in bones]) for bone in bones}
