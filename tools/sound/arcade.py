"""The Moor Runner's machine: square-wave chirps from a small speaker, and its tune, the Warden's round played fast
on two pulse voices."""

import numpy as np

from catalogue import sound
from dsp import band, clock, curve, fade, mix, phase, samples
from music import ROUND
from sources import note


def pulse(pitch, seconds, duty=0.5):
    """A pulse wave along a pitch contour, through a cheap speaker."""
    cycle = (phase(curve(seconds, pitch)) / (2 * np.pi)) % 1
    return band(np.where(cycle < duty, 1.0, -1.0), 180, 6000)


def chirp(start, end, seconds, duty=0.5):
    return fade(pulse([start, end], seconds, duty), 0.002, seconds / 4)


@sound(-22)
def arcade_jump():
    return chirp(330, 880, 0.16)


@sound(-21)
def arcade_boost():
    return mix((0, 1, chirp(260, 1320, 0.3, 0.25)), (0.08, 0.5, chirp(520, 1760, 0.22, 0.25)))


@sound(-20)
def arcade_death():
    steps = [(0.11 * n, 1, chirp(note(76 - 4 * n), note(74 - 4 * n), 0.12, 0.3)) for n in range(5)]
    return mix(*steps, (0.55, 0.8, chirp(note(52), note(40), 0.5, 0.5)))


@sound(-22)
def arcade_flip():
    seconds = 0.4
    wobble = 700 + 300 * np.sin(2 * np.pi * 18 * clock(seconds))
    return fade(band(np.sign(np.sin(phase(wobble))), 180, 6000), 0.002, 0.1)


@sound(-19)
def arcade_game_complete():
    tune = ((0, 74), (0.12, 78), (0.24, 81), (0.36, 86), (0.6, 81), (0.72, 86))
    return mix(*[(at, 1, fade(pulse(note(number), 0.22 if at < 0.6 else 0.6, 0.25), 0.003, 0.05))
                 for at, number in tune])


@sound(-23)
def arcade_menu_music():
    """Eight bars of the round, a bar a second: the lead on a thin pulse, the chords' roots as a bass."""
    beat, layers = 1 / 3, []
    for index, (chord, melody) in enumerate(ROUND):
        at = 3 * beat * index
        layers.append((at, 0.5, fade(pulse(note(chord[0] + 12), 3 * beat * 0.9, 0.5), 0.004, 0.05)))
        for when, number in melody:
            layers.append((at + beat * when, 0.8, fade(pulse(note(number + 12), beat * 0.85, 0.125), 0.003, 0.04)))
    return mix(*layers)[:samples(8.2)]
