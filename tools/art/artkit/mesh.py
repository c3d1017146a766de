"""The modelling kit: primitives, transforms and the mesh that collects them.

Everything is in game space (metres, X right, Y up, Z forward) and angles are degrees. Triangles are wound so that
cross(b - a, c - a) points outwards.
"""
from dataclasses import dataclass, replace
from itertools import product

import numpy as np
from scipy.spatial import ConvexHull
from scipy.spatial.transform import Rotation

from .materials import ATLAS_CELLS, MATERIALS

PROPS = {}


def prop(build):
    """Registers build(mesh) as the model of the same name. Its docstring is its note in the README."""
    PROPS[build.__name__] = build
    return build


def euler(x=0, y=0, z=0):
    """The rotation about Z, then X, then Y."""
    return Rotation.from_euler("zxy", [z, x, y], degrees=True)


def unit(vectors):
    return vectors / np.maximum(np.linalg.norm(vectors, axis=-1, keepdims=True), 1e-12)


def face_normals(points):
    """The normal of each triangle, as long as twice its area."""
    return np.cross(points[:, 1] - points[:, 0], points[:, 2] - points[:, 0])


@dataclass(frozen=True)
class Shape:
    """Loose triangles: each array is indexed [triangle, corner]. UVs are in metres. Transforms return a copy."""
    points: np.ndarray
    normals: np.ndarray
    uvs: np.ndarray

    def at(self, x=0, y=0, z=0):
        return replace(self, points=self.points + (x, y, z))

    def turn(self, x=0, y=0, z=0):
        matrix = euler(x, y, z).as_matrix().T
        return replace(self, points=self.points @ matrix, normals=self.normals @ matrix)

    def scale(self, x=1, y=1, z=1):
        order = slice(None, None, 1 if x * y * z > 0 else -1)
        return Shape((self.points * (x, y, z))[:, order], unit(self.normals / (x, y, z))[:, order], self.uvs[:, order])

    def mirrored(self):
        """The shape together with its mirror image across X = 0."""
        return self + self.scale(x=-1)

    def two_sided(self):
        return self + Shape(self.points[:, ::-1], -self.normals[:, ::-1], self.uvs[:, ::-1])

    def coursed(self):
        """Maps each face upright, so that courses of brick stay level."""
        across = unit(np.cross(face_normals(self.points), (0, 1, 1e-6)))
        down = unit(np.cross(face_normals(self.points), across))
        return replace(self, uvs=self.points @ np.dstack([across, down]))

    def __add__(self, other):
        return join([self, other])


def join(shapes):
    shapes = list(shapes)
    return Shape(*(np.concatenate([getattr(s, field) for s in shapes]) for field in ("points", "normals", "uvs")))


def hull(corners):
    """The faceted convex hull of some points, with the texture's grain along its longest side."""
    corners = np.array(corners, float)
    solid = ConvexHull(corners)
    points, normals = corners[solid.simplices], solid.equations[:, :3]
    inward = (face_normals(points) * normals).sum(1) < 0
    points[inward] = points[inward, ::-1]
    by_length = np.argsort(np.ptp(corners, axis=0), kind="stable")
    facing = (np.abs(normals) + (0, 1e-4, 2e-4)).argmax(1)
    uvs = np.array([p[:, by_length[by_length != axis]] for p, axis in zip(points, facing)])
    return Shape(points, np.repeat(normals[:, None], 3, 1), uvs)


def box(width, height, depth, bevel=0):
    """A box about the origin, its edges chamfered by `bevel`."""
    half = np.array([width, height, depth]) / 2
    insets = bevel * (1 - np.eye(3)) if bevel else [0]
    return hull([(half - inset) * signs for signs in product((-1, 1), repeat=3) for inset in insets])


def slab(outline, depth):
    """A convex XY outline given thickness along Z."""
    return hull([(x, y, z) for x, y in outline for z in (-depth / 2, depth / 2)])


def card(width, height):
    """A rectangle facing +Z whose picture reads correctly from the front."""
    uvs = np.array([[(0, 0), (0, 1), (1, 1)], [(0, 0), (1, 1), (1, 0)]], float)[:, ::-1]
    points = np.dstack([(.5 - uvs) * (width, height), np.zeros((2, 3))])
    return Shape(points, np.broadcast_to((0., 0., 1.), points.shape), uvs * (width, height))


def disc(radius, sides=14):
    """A round card."""
    rim = [(radius * np.cos(a), radius * np.sin(a), 0) for a in np.linspace(0, 2 * np.pi, sides + 1)]
    points = np.array([[(0, 0, 0), a, b] for a, b in zip(rim, rim[1:])])
    return Shape(points, np.broadcast_to((0., 0., 1.), points.shape), -points[..., :2])


def loft(rings, crease=50):
    """A skin over rings of points, smooth except where faces meet at more than `crease` degrees."""
    rings = np.array(rings, float)
    grid = np.concatenate([rings, rings[:, :1]], 1)
    rows, columns = grid.shape[:2]
    girth = np.linalg.norm(np.diff(grid, axis=1), axis=2).sum(1).max()
    along = np.r_[0, np.linalg.norm(np.diff(grid, axis=0), axis=2).mean(1).cumsum()]
    uvs = np.dstack(np.meshgrid(np.linspace(0, girth, columns), -along)).reshape(-1, 2)
    first = np.arange(rows * columns).reshape(rows, columns)[:-1, :-1].reshape(-1, 1)
    corners = np.concatenate([first + (0, 1, columns + 1), first + (0, columns + 1, columns)])
    points = grid.reshape(-1, 3)[corners]
    real = np.linalg.norm(face_normals(points), axis=1) > 1e-11
    points, corners = points[real], corners[real]
    faces = np.repeat(unit(face_normals(points)), 3, 0)
    vertex = np.unique(points.reshape(-1, 3).round(6) + 0., axis=0, return_inverse=True)[1].ravel()
    shared = (vertex[:, None] == vertex) & (faces @ faces.T > np.cos(np.radians(crease)))
    return Shape(points, unit(shared @ faces).reshape(-1, 3, 3), uvs[corners])


def lathe(profile, sides=10, crease=50):
    """Turns (radius, y) pairs about Y. List the outside from the bottom upwards."""
    angles = (np.arange(sides) + .5) * 2 * np.pi / sides
    shape = loft([[(r * np.sin(a), y, r * np.cos(a)) for a in angles] for r, y in profile], crease)
    level = np.abs(unit(face_normals(shape.points))[:, 1]) > .95  # caps are mapped flat, or they would pinch
    return replace(shape, uvs=np.where(level[:, None, None], shape.points[..., ::2], shape.uvs))


def cylinder(radius, height, sides=10):
    """A capped cylinder standing on the origin."""
    return lathe([(0, 0), (radius, 0), (radius, height), (0, height)], sides, 65)


def boss(radius, depth, sides=10):
    """A capped cylinder sticking out along +Z."""
    return cylinder(radius, depth, sides).turn(x=90)


def ball(radius, sides=8):
    angles = np.linspace(0, np.pi, sides // 2 + 2)
    return lathe([(radius * np.sin(a), -radius * np.cos(a)) for a in angles], sides, 80)


def ring(radius, thickness, sides=14, section=5):
    """A torus about Z."""
    angles = np.linspace(0, 2 * np.pi, section + 1)
    return lathe([(radius + thickness * np.cos(a), thickness * np.sin(a)) for a in angles], sides, 100).turn(x=90)


def tube(path, radius, sides=6):
    """A capped tube along a path; `radius` is one number or one for each point."""
    path = np.array(path, float)
    steps = unit(np.diff(path, axis=0))
    tangents = unit(np.vstack([steps[:1], steps[:-1] + steps[1:], steps[-1:]]))
    angles = ((np.arange(sides) + .5) * 2 * np.pi / sides)[:, None]
    across, rings = np.eye(3)[np.abs(tangents[0]).argmin()], []
    for point, tangent, r in zip(path, tangents, np.broadcast_to(radius, len(path))):
        across = unit(across - tangent * (across @ tangent))
        rings.append(point + r * (np.cos(angles) * across + np.sin(angles) * np.cross(tangent, across)))
    return loft([[path[0]] * sides, *rings, [path[-1]] * sides], 75)


def rod(start, end, radius, sides=6):
    return tube([start, end], radius, sides)


def arc(radius, start, end, steps=6):
    """Points on a circle in the XY plane."""
    return np.array([(radius * np.cos(a), radius * np.sin(a), 0) for a in np.radians(np.linspace(start, end, steps))])


def stud(radius):
    """A rivet head facing +Z."""
    return lathe([(radius, 0), (0, radius * .7)], 5, 90).turn(x=90)


def lump(width, height, depth, seed, corners=22):
    """An irregular stone about the origin."""
    return hull(unit(np.random.RandomState(seed).normal(size=(corners, 3))) * (width, height, depth) / 2)


class Mesh:
    """Shapes grouped by material, as (shape, bone weighting) pairs with their final UVs."""

    def __init__(self):
        self.groups = {}
        self.count = 0

    def add(self, material, *shapes, bone=None):
        """Adds shapes in a material or an atlas cell. `bone` is a name, or a function of a point to {name: weight}."""
        for shape in shapes:
            self.count += 1
            if material in ATLAS_CELLS or MATERIALS[material].repeat is None:
                left, top, size = ATLAS_CELLS.get(material, (0, 0, 1))
                fitted = (shape.uvs - shape.uvs.min((0, 1))) / np.ptp(shape.uvs, axis=(0, 1))
                uvs = (left, top) + size * (.02 + .96 * fitted)
            else:
                uvs = shape.uvs / MATERIALS[material].repeat + np.array([.37, .61]) * self.count % 1
            group = "details" if material in ATLAS_CELLS else material
            self.groups.setdefault(group, []).append((replace(shape, uvs=uvs), bone))

    def bounds(self):
        points = join(shape for group in self.groups.values() for shape, _ in group).points
        return points.min((0, 1)), points.max((0, 1))

    def centre(self):
        """Moves the middle of the bounds to the origin."""
        offset = -sum(self.bounds()) / 2
        self.groups = {name: [(s.at(*offset), bone) for s, bone in group] for name, group in self.groups.items()}
