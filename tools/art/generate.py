#!/usr/bin/env python3
"""Regenerates content/textures, content/models and the tables of README.md. Needs numpy, scipy and Pillow."""
import argparse
from pathlib import Path

from artkit import arms, catalogue, engineer, gallery, glb, paint, quadruped, warden_clips
from artkit import pictures, surfaces  # noqa: F401 (importing registers their textures)
from artkit import architecture, furniture, items, machinery, outdoors  # noqa: F401 (likewise their props)
from artkit.mesh import PROPS, Mesh
from artkit.rig import Rig

HERE = Path(__file__).resolve().parent


def write_models(folder):
    """Writes every model; returns the props as {name: (mesh, note)} and the characters as {name: rig}."""
    props = {}
    for name, build in PROPS.items():
        mesh = Mesh()
        build(mesh)
        # A prop whose shapes name a bone is skinned to that one bone, at its origin, for a skinned mesh renderer.
        bones = {bone for group in mesh.groups.values() for _, bone in group if isinstance(bone, str)}
        glb.write(folder / f"{name}.glb", mesh, Rig({bone: (None, (0, 0, 0)) for bone in bones}) if bones else None,
                  getattr(mesh, "targets", None))
        props[name] = (mesh, build.__doc__)
    rigs = {}
    for name, build in (("warden", warden_clips.build), ("keeper", warden_clips.keeper), ("engineer", engineer.build),
                        ("arms", arms.build),
                        ("cat", quadruped.cat), ("dog", quadruped.dog), ("pony", quadruped.pony),
                        ("porter", gallery.porter)):
        mesh, rigs[name] = build()
        glb.write(folder / f"{name}.glb", mesh, rigs[name])
    return props, rigs


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--models-only", action="store_true", help="leave the textures as they are")
    arguments = parser.parse_args()
    content = HERE.parent.parent / "content"
    for folder in ("textures", "models"):
        (content / folder).mkdir(parents=True, exist_ok=True)
    if not arguments.models_only:
        paint.write_all(content / "textures")
    catalogue.update(HERE / "README.md", *write_models(content / "models"))


if __name__ == "__main__":
    main()
