"""Keeps the tables at the end of the README in step with what is generated."""
from .paint import TEXTURES

MARKER = "<!-- Everything below is written by generate.py. -->"


def triple(values):
    return ", ".join(f"{round(value, 2) + 0.:g}" for value in values)


def table(title, header, rows):
    lines = [header, ["---"] * len(header), *rows]
    return f"\n## {title}\n\n" + "".join(f"| {' | '.join(line)} |\n" for line in lines)


def update(readme, props, rigs):
    rows = []
    for name, (mesh, note) in props.items():
        low, high = mesh.bounds()
        rows.append((name, triple(high - low), triple((low + high) / 2), " ".join((note or "").split())))
    text = table("Props", ("Model", "Size x, y, z", "Centre of bounds", "Notes"), rows)
    for name, rig in rigs.items():
        text += table(f"{name}.glb: bones", ("Path", "Rest position in the model"),
                      [(rig.path(bone), triple(position)) for bone, (_, position) in rig.bones.items()])
        text += table(f"{name}.glb: clips", ("Clip", "Seconds", "Notes"),
                      [(clip.name, f"{clip.times[-1]:g}", clip.note) for clip in rig.clips])
    text += table("Textures", ("File", "Notes"), [(name, draw.__doc__) for name, (draw, _) in TEXTURES.items()])
    readme.write_text(readme.read_text().split(MARKER)[0] + MARKER + "\n" + text)
