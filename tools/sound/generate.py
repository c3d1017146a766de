#!/usr/bin/python3
"""Synthesise content/sounds and content/music. Name sounds as arguments to remake only those."""

import subprocess
import sys
from multiprocessing import Pool
from pathlib import Path

import numpy as np
from scipy.ndimage import uniform_filter1d

import ambience, arcade, foley, music, voices  # Importing these registers their sounds.
import dsp
from catalogue import ENTRIES

HERE = Path(__file__).resolve().parent
CONTENT = HERE.parents[1] / "content"
CEILING = 0.8  # Leaves room for the encoder's overshoot.
LIST_HEADING = "## Files\n"


def master(sound, entry):
    """Remove subsonics, trim and ease the ends of one-shots, and set the loudness."""
    if entry.loop:
        sound = np.apply_along_axis(dsp.shape, 0, sound, dsp.band_gain(24, 18000))
    else:
        sound = np.apply_along_axis(dsp.band, 0, sound, 24, 18000)
        if sound.ndim == 1:
            last = np.flatnonzero(np.abs(dsp.unit(sound)) > 0.002)[-1]
            sound = np.pad(sound, (0, dsp.samples(0.02)))[:last + dsp.samples(0.02)]
        sound = dsp.fade(sound, 0.0007, 0.02)
        if sound.ndim == 1:  # Keeps the encoder's pre-echo of a sharp attack off the first sample.
            sound = np.pad(sound, (dsp.samples(0.006), 0))
    power = (sound ** 2).reshape(len(sound), -1).mean(axis=1)
    loudest = np.sqrt(uniform_filter1d(power, dsp.samples(0.2), mode="constant").max())
    return CEILING * np.tanh(sound * 10 ** (entry.level / 20) / loudest / CEILING)


def render(index):
    """Write one entry as Ogg Vorbis and return its length in seconds."""
    entry = ENTRIES[index]
    dsp.seed(entry.name)
    sound = master(entry.make(), entry)
    path = CONTENT / entry.folder / f"{entry.name}.ogg"
    path.parent.mkdir(parents=True, exist_ok=True)
    subprocess.run(["ffmpeg", "-v", "error", "-y", "-f", "f32le", "-ar", str(dsp.RATE), "-ac", str(sound.ndim),
                    "-i", "-", "-c:a", "libvorbis", "-q:a", "3" if sound.ndim == 2 else "4",
                    "-fflags", "+bitexact", "-flags:a", "+bitexact", str(path)],
                   input=sound.astype("<f4").tobytes(), check=True)
    return len(sound) / dsp.RATE


def list_in_readme(lengths):
    """Rewrite the README's list of files."""
    text = (HERE / "README.md").read_text().split(LIST_HEADING)[0] + LIST_HEADING
    for folder in ("sounds", "music"):
        for loop in (False, True):
            lines = [f"`content/{folder}/*.ogg`, {'loops' if loop else 'played once'} (seconds):", ""]
            for entry, seconds in sorted(zip(ENTRIES, lengths), key=lambda pair: pair[0].name):
                if (entry.folder, entry.loop) == (folder, loop):
                    if len(lines[-1]) > 85:
                        lines.append("")
                    lines[-1] += f"`{entry.name}` {seconds:.1f}, "
            text += "\n" + "\n".join(line.rstrip() for line in lines).rstrip(",") + ".\n"
    (HERE / "README.md").write_text(text)


def main(names):
    """Render the named entries, or all of them."""
    unknown = set(names) - {entry.name for entry in ENTRIES}
    if unknown:
        sys.exit(f"No such sound: {', '.join(sorted(unknown))}")
    with Pool(3) as pool:
        lengths = pool.map(render, [i for i, entry in enumerate(ENTRIES) if not names or entry.name in names], 1)
    if not names:
        list_in_readme(lengths)


if __name__ == "__main__":
    main(sys.argv[1:])
