"""The score, in D minor. One eight-bar tune, the Warden's round, runs through every piece."""

import numpy as np

from ambience import wind
from catalogue import sound
from dsp import band, between, fade, mix, noise, reverb, samples, unit, wrap
from sources import PLATE, bell, bowed, burst, metal, modes, piano, scatter, swish, thud

# Each bar has three beats: a chord, and the tune as (beat, MIDI note).
ROUND = (
    ((38, 53, 57), ((0, 69), (2, 74))), ((38, 53, 58), ((0, 77), (1.5, 76), (2, 74))),
    ((43, 50, 58), ((0, 70), (2, 67))), ((45, 52, 57), ((0, 69),)),
    ((34, 53, 62), ((0, 65), (1, 69), (2, 74))), ((39, 55, 58), ((0, 75), (2, 70))),
    ((45, 52, 55), ((0, 69), (1.5, 67), (2, 64))), ((45, 52, 61), ((0, 61),)),
)


def stereo(layers, seconds, loop=True, wet=0.5, room=4.5):
    """Place layers across the stage, with the long ones near the middle, and play them in a hall."""
    pans = [between(-1, 1) * (0.15 if len(layer[2]) > samples(7) else 0.35) for layer in layers]
    channels = []
    for side in (-1, 1):
        dry = mix(*[(at, gain * (1 + side * pan), tone) for (at, gain, tone), pan in zip(layers, pans)])
        hall = reverb(dry, room, wet)
        whole = np.pad(hall, (0, samples(seconds)))
        channels.append(wrap(hall, seconds) if loop else fade(whole[:samples(seconds)], 0.005, 3))
    return np.stack(channels, axis=1)


def play_round(start, beat, lead, bars=ROUND, octave=0, arpeggio=0.0):
    """The round on a lead instrument over strings, with an optional broken-chord accompaniment."""
    layers = []
    for index, (chord, tune) in enumerate(bars):
        at = start + 3 * beat * index
        layers += [(at, 0.14, bowed(number, beat * 4.6, 600)) for number in chord]
        layers += [(at + beat * when + between(0, 0.03), between(0.4, 0.55), lead(number + octave, 5))
                   for when, number in tune]
        if arpeggio:
            layers += [(at + beat * when, arpeggio, piano(number, 4)) for when, number in enumerate(chord)]
    return layers


def drone(seconds, numbers, gain):
    """Overlapping swells of low strings, one every eight seconds."""
    return [(at, gain, bowed(numbers[index % len(numbers)], 15, 280))
            for index, at in enumerate(range(0, seconds, 8))]


def bowed_iron(pitch):
    """A sheet of metal, bowed."""
    return fade(modes(pitch, PLATE[:7], 14, 0.9)[:samples(7)], 3, 3)


@sound(-19, loop=True, folder="music")
def menu():
    """The round on a piano, with wind behind it."""
    return stereo([*play_round(0, 1.75, piano, arpeggio=0.16), (0, 0.07, wind(42))], 42)


@sound(-25, loop=True, folder="music")
def explore_1():
    """A drone and the first notes of the round, which never get far."""
    notes = [(at, 0.35, piano(number, 7)) for at, number in
             ((3, 69), (5.5, 74), (14, 75), (22, 57), (22.1, 58), (31, 77), (33, 76), (41, 44))]
    return stereo([*drone(48, (38, 38, 39, 38, 34, 37), 0.25), *notes,
                   (9, 0.4, bowed_iron(294)), (35, 0.4, bowed_iron(415))], 48, wet=0.65)


@sound(-25, loop=True, folder="music")
def explore_2():
    """A slow pulse, thin dissonant strings and a run-down music box."""
    pulse = [(at + after, gain, thud(46, 0.9)) for at in range(1, 48, 6) for after, gain in ((0, 0.4), (0.45, 0.25))]
    strings = [(at, 0.04, bowed(number, 12, 2500)) for at, number in ((4, 81), (7, 82), (28, 86), (31, 80))]
    box = [(at, 0.2, bell(number - 0.2, 4)) for at, number in ((18, 81), (19.2, 86), (20.8, 89), (23, 88), (43, 87))]
    return stereo([*drone(48, (33, 38, 32), 0.22), *pulse, *strings, *box, (37, 0.4, bowed_iron(196))], 48, wet=0.65)


@sound(-15, loop=True, folder="music")
def chase():
    """Twenty bars at 150: a sawing ostinato, drums in threes and twos, and struck pipes."""
    eighth, layers = 0.2, []
    for bar in range(20):
        at, shift = bar * 8 * eighth, (0, 0, 1, 3, 1)[bar // 4]
        for index, number in enumerate((38, 38, 39, 38, 38, 44, 38, 39)):
            when, accent = at + index * eighth, index in (0, 3, 6)
            layers += [(when, 0.3 + 0.15 * accent, bowed(number + shift + octave, 0.22, 1700, 0.008))
                       for octave in (0, 12)]
            layers += [(when, 0.9, thud(55, 0.5)) if accent else (when, 0.25, thud(115, 0.15)),
                       (when + eighth / 2, 0.07, burst(0.06, 3000, 9000))]
        layers.append((at + 4 * eighth, 0.35, metal(294 if bar % 2 else 220, 0.6)))
        if bar >= 4 and bar % 2 == 0:
            top = (69, 74, 77, 76)[bar // 2 % 4] + shift
            layers += [(at, 0.16, bowed(top + interval, 3.6, 3500, 0.6)) for interval in (0, 1, 12)]
        if bar % 4 == 3:
            layers += [(at, 0.3, swish(1.65, 800, 7000, (0, 0.05, 0.15, 0.3, 0.6, 1, 0))),
                       (at + 1.6, 0.6, metal(73, 2.5))]
    return stereo(layers, 32, wet=0.3, room=1.8)


@sound(-20, folder="music")
def intro():
    """Half of the round on the music box, cut short by the shutting of a door."""
    return stereo([(0, 0.14, fade(wind(20), 3, 4)), *play_round(1, 1.1, bell, ROUND[:4]),
                   *[(11.5, 0.16, bowed(number, 7, 1400)) for number in (38, 51, 56)],
                   (15, 0.9, thud(42, 2.5)), (15, 0.6, piano(26)), (15, 0.3, metal(73, 4))], 20, loop=False)


@sound(-18, folder="music")
def game_over():
    """A toll, and a line sinking to the tonic."""
    line = [(1.6 + 1.3 * index, 0.45, piano(number)) for index, number in enumerate((65, 64, 63, 62))]
    toll = modes(147, (0.5, 1, 1.19, 1.5, 2, 2.5, 3, 4.1), 9, 0.5, 0.003)
    return stereo([(0, 0.8, thud(42, 2)), (0, 0.8, toll), *line, (5.5, 0.5, piano(38)),
                   *[(0.5, 0.16, bowed(number, 10, 500)) for number in (38, 45, 53)]], 12, loop=False)


@sound(-19, loop=True, folder="music")
def credits():
    """The round twice at a walking pace, coming to rest in the major."""
    dawn = [(48 + 0.22 * index, 0.3, piano(number, 7)) for index, number in enumerate((38, 50, 57, 62, 66, 69, 74))]
    strings = [(47.5, 0.14, bowed(number, 7, 900)) for number in (38, 54, 57)]
    return stereo([*play_round(0, 1, piano, arpeggio=0.25), *play_round(24, 1, bell, octave=12, arpeggio=0.3),
                   *dawn, *strings], 54, wet=0.42)


@sound(-21)
def gramophone_record():
    """The round as a waltz on a worn record: piano and music box through a horn, with the needle's hiss and crackle."""
    tune = play_round(0.8, 0.7, piano, arpeggio=0.18) + play_round(0.8 + 24 * 0.7, 0.7, bell, octave=12)
    seconds = 0.8 + 48 * 0.7 + 3
    music = mix(*tune)[:samples(seconds)]
    horn = band(np.tanh(1.6 * unit(music)), 350, 3200)
    crackle = scatter(seconds, int(seconds * 14), lambda: burst(0.004, 1500, 9000))
    return fade(mix((0, 1, horn), (0, 0.05, noise(seconds, 2500, 9000)), (0, 0.12, crackle)), 0.3, 2.5)
