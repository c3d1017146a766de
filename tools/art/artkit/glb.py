"""Writes binary glTF 2.0. glTF is right-handed, so X is negated on the way out; the importer negates it back."""
import json
import struct

import numpy as np

from .materials import MATERIALS
from .mesh import join

MIRROR = np.array([-1, 1, 1])
MIRROR_QUATERNION = np.array([1, -1, -1, 1])
VERTEX_BUFFER, INDEX_BUFFER = 34962, 34963
COMPONENT_TYPES = {"<f4": 5126, "<u2": 5123}
ELEMENT_TYPES = {1: "SCALAR", 2: "VEC2", 3: "VEC3", 4: "VEC4", 16: "MAT4"}


class Document:
    """The JSON and the binary buffer of one file."""

    def __init__(self):
        self.json = {"asset": {"version": "2.0", "generator": "Crewmoor tools/art"}, "scene": 0}
        self.buffer = bytearray()

    def append(self, section, entry):
        self.json.setdefault(section, []).append(entry)
        return len(self.json[section]) - 1

    def accessor(self, values, kind="<f4", target=None, bounded=False):
        values = np.asarray(values).astype(kind).reshape(len(values), -1)
        view = {"buffer": 0, "byteOffset": len(self.buffer), "byteLength": values.nbytes}
        if target:
            view["target"] = target
        self.buffer += values.tobytes() + bytes(-values.nbytes % 4)
        entry = {"bufferView": self.append("bufferViews", view), "componentType": COMPONENT_TYPES[kind],
                 "count": len(values), "type": ELEMENT_TYPES[values.shape[1]]}
        if bounded:
            entry.update(min=values.min(0).tolist(), max=values.max(0).tolist())
        return self.append("accessors", entry)

    def material(self, name):
        material = MATERIALS[name]
        surface = {"baseColorFactor": material.colour, "metallicFactor": 0, "roughnessFactor": .9}
        if material.texture:
            image = self.append("images", {"uri": f"../textures/{material.texture}"})
            surface["baseColorTexture"] = {"index": self.append("textures", {"source": image})}
        return self.append("materials", {"name": name, "pbrMetallicRoughness": surface,
                                         "emissiveFactor": material.emission, "alphaMode": "OPAQUE"})

    def save(self, path):
        self.json["buffers"] = [{"byteLength": len(self.buffer)}]
        text = json.dumps(self.json, separators=(",", ":")).encode()
        text += b" " * (-len(text) % 4)
        chunks = struct.pack("<I4s", len(text), b"JSON") + text
        chunks += struct.pack("<I4s", len(self.buffer), b"BIN\0") + self.buffer
        path.write_bytes(struct.pack("<4sII", b"glTF", 2, 12 + len(chunks)) + chunks)


def baked_shade(points, normals, bounds):
    """Vertex colours: undersides are darker, and so is the foot of anything that stands on the floor."""
    shade = 1 + .3 * np.minimum(normals[:, 1], 0)
    if abs(bounds[0][1]) < .02 and bounds[1][1] > .35:
        shade *= np.interp(points[:, 1], (0, .5), (.7, 1))
    return np.c_[shade, shade, shade, np.ones(len(shade))]


def skin_weights(group, bones):
    """Four joints and then their four weights, for every corner of every shape."""
    rows = []
    for shape, bone in group:
        for point in shape.points.reshape(-1, 3):
            weights = bone(point) if callable(bone) else {bone: 1}
            strongest = sorted(((w, bones.index(name)) for name, w in weights.items() if w > 1e-3), reverse=True)[:4]
            amounts, joints = zip(*strongest, *[(0, 0)] * (4 - len(strongest)))
            rows.append([*joints, *amounts])
    return np.array(rows, float)


def primitive(document, material, group, bounds, rig, targets=None):
    shape = join(shape for shape, _ in group)
    points, normals = shape.points.reshape(-1, 3), shape.normals.reshape(-1, 3)
    columns = [points * MIRROR, normals * MIRROR, shape.uvs.reshape(-1, 2), baked_shade(points, normals, bounds)]
    if rig:
        columns.append(skin_weights(group, list(rig.bones)))
    vertices, indices = np.unique(np.hstack(columns).round(5) + 0., axis=0, return_inverse=True)
    attributes = {
        "POSITION": document.accessor(vertices[:, :3], target=VERTEX_BUFFER, bounded=True),
        "NORMAL": document.accessor(vertices[:, 3:6], target=VERTEX_BUFFER),
        "TEXCOORD_0": document.accessor(vertices[:, 6:8], target=VERTEX_BUFFER),
        "COLOR_0": document.accessor(vertices[:, 8:12], target=VERTEX_BUFFER),
    }
    if rig:
        weights = vertices[:, 16:] / vertices[:, 16:].sum(1, keepdims=True)
        attributes["JOINTS_0"] = document.accessor(vertices[:, 12:16], "<u2", VERTEX_BUFFER)
        attributes["WEIGHTS_0"] = document.accessor(weights, target=VERTEX_BUFFER)
    rewound = indices.reshape(-1, 3)[:, ::-1].ravel()
    entry = {"attributes": attributes, "indices": document.accessor(rewound, "<u2", INDEX_BUFFER),
             "material": document.material(material)}
    if targets:
        # Each target moves the corners by what its function gives for their game-space positions.
        points = vertices[:, :3] * MIRROR
        entry["targets"] = [{"POSITION": document.accessor(np.asarray(move(points), float).reshape(-1, 3) * MIRROR,
                                                           bounded=True)} for move in targets.values()]
    return entry


def add_skeleton(document, rig):
    """Adds the bones as the first nodes, and the skin."""
    names, binds = list(rig.bones), []
    for name, (parent, position) in rig.bones.items():
        offset = np.subtract(position, rig.bones[parent][1] if parent else 0)
        index = document.append("nodes", {"name": name, "translation": (offset * MIRROR).round(5).tolist()})
        if parent:
            document.json["nodes"][names.index(parent)].setdefault("children", []).append(index)
        column_major = np.eye(4)
        column_major[3, :3] = -MIRROR * position
        binds.append(column_major)
    document.append("skins", {"joints": list(range(len(names))), "skeleton": 0,
                              "inverseBindMatrices": document.accessor(binds)})


def add_clip(document, clip, bones):
    times = document.accessor(clip.times, bounded=True)
    tracks = [(0, "translation", clip.positions * MIRROR)]
    tracks += [(bones.index(bone), "rotation", track * MIRROR_QUATERNION) for bone, track in clip.rotations.items()]
    document.append("animations", {
        "name": clip.name,
        "samplers": [{"input": times, "output": document.accessor(values), "interpolation": "LINEAR"}
                     for _, _, values in tracks],
        "channels": [{"sampler": i, "target": {"node": node, "path": path}}
                     for i, (node, path, _) in enumerate(tracks)]})


def write(path, mesh, rig=None, targets=None):
    """Writes a prop, or with a rig a skinned character and its clips. `targets` maps a blend shape's name to a
    function from the vertices' positions (an N x 3 array, game space) to how far each moves at the shape's whole
    weight."""
    document, bounds = Document(), mesh.bounds()
    primitives = [primitive(document, name, group, bounds, rig, targets) for name, group in mesh.groups.items()]
    entry = {"name": path.stem, "primitives": primitives}
    if targets:
        entry["extras"] = {"targetNames": list(targets)}
    node = {"name": path.stem, "mesh": document.append("meshes", entry)}
    roots = []
    if rig:
        add_skeleton(document, rig)
        for clip in rig.clips:
            add_clip(document, clip, list(rig.bones))
        node["skin"] = 0
        roots.append(0)
    document.append("scenes", {"nodes": [*roots, document.append("nodes", node)]})
    document.save(path)
