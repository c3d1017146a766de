"""Small physical models from which the effects and the music are assembled."""

import numpy as np

from dsp import RATE, TAU, band, between, clock, convolve, curve, decay, fade, mix, noise, phase, samples, unit, wander

PLATE = (1, 1.47, 2.09, 2.56, 3.28, 4.11, 5.2, 6.37, 7.9, 9.7, 12.1, 14.8)
TIMBER = (1, 1.58, 2.31, 3.1, 4.4, 5.9, 7.7, 10.3)
BAR = (1, 2.76, 5.4, 8.93)


def modes(pitch, ratios, seconds, tilt=0.6, detune=0.03):
    """A struck body: damped partials, of which the higher are quieter and shorter."""
    time = clock(seconds)
    sound = np.zeros_like(time)
    for ratio in ratios:
        hz = pitch * ratio * (1 + between(-detune, detune))
        if hz < 15000:
            fall = np.exp(-6.9 * time * ratio ** 0.45 / seconds)
            sound += between(0.55, 1) * ratio ** -tilt * np.sin(TAU * hz * time + between(0, TAU)) * fall
    return unit(fade(sound, 0.0008, seconds / 10))


def burst(seconds, low, high, attack=0.001):
    """A decaying puff of noise."""
    return unit(noise(seconds, low, high) * decay(seconds, attack))


def swish(seconds, low, high, contour=(0, 0.5, 1, 0.3, 0)):
    """Noise that swells and sinks: cloth, air or steam."""
    return noise(seconds, low, high) * curve(seconds, contour)


def thud(pitch, seconds=0.25):
    """The weight of an impact."""
    body = np.sin(phase(pitch * (1 + 0.7 * np.exp(-clock(seconds) * 45)))) * decay(seconds, 0.003)
    return unit(0.6 * body + burst(seconds, pitch * 1.5, pitch * 9, 0.002))


def wood(pitch, seconds=0.2):
    """A knock on timber."""
    return unit(mix((0, 1, modes(pitch, TIMBER, seconds)), (0, 0.6, burst(seconds / 2, pitch * 2, 3500))))


def metal(pitch, seconds=0.7):
    """A blow on an iron plate."""
    return unit(mix((0, 1, modes(pitch, PLATE, seconds, 0.45)), (0, 0.6, modes(pitch * 1.19, PLATE, seconds * 0.6)),
                    (0, 0.7, burst(0.05, 600, 7000))))


def click(pitch=1400):
    """A small mechanism engaging."""
    return mix((0, 0.5, metal(pitch, 0.04)), (0.022, 1, metal(pitch * 0.7, 0.08)))


def scatter(seconds, count, make):
    """Randomly timed copies of make(), dwindling towards the end."""
    return unit(mix(*[(at * seconds, between(0.3, 1) * (1 - 0.8 * at), make()) for at in between(0, 1, count)]))


def grit(seconds, low, high):
    """Granular noise: gravel, dry grass, paper or sparks."""
    return unit(fade(noise(seconds, low, high) * (0.1 + np.abs(wander(seconds, 170)) ** 3), 0.008, seconds * 0.7))


def bubble(pitch, seconds=0.07):
    """One bubble or drip, whose pitch rises as it nears the surface."""
    return np.sin(phase(curve(seconds, (pitch, pitch * 1.7)))) * decay(seconds)


def splash(seconds):
    """Disturbed shallow water."""
    bubbles = scatter(seconds, int(70 * seconds), lambda: bubble(350 * 2 ** between(0, 2.6), between(0.03, 0.08)))
    return mix((0, 0.8, grit(seconds * 0.7, 600, 6000)), (0.03, 0.55, bubbles))


def jingle(seconds, pitch, count):
    """Loose bits of metal: keys or chain links."""
    return scatter(seconds, count, lambda: modes(pitch * between(0.7, 1.5), BAR, between(0.08, 0.25), 0.3))


def creak(seconds, rates, body):
    """Stick-slip friction: an uneven train of slips, at the given rates, ringing through a body."""
    rate = curve(seconds, rates) * (1 + 0.09 * wander(seconds, 14) + 0.03 * wander(seconds, 90))
    slips = np.diff(np.floor(phase(rate) / TAU), prepend=0) * between(0.6, 1, samples(seconds)) / np.sqrt(rate)
    pressure = fade(1 + 0.6 * wander(seconds, 7), seconds * 0.15, seconds * 0.3)
    return unit(convolve(slips * pressure, body))


def bounce(make, gap, count):
    """An object coming to rest in ever quicker and softer hops."""
    return mix(*[(gap * (1 - 0.66 ** hop) / 0.34, 0.56 ** hop, make()) for hop in range(count)])


def arc(seconds, pitch=100):
    """An electric discharge."""
    cycle = phase(pitch * (1 + 0.12 * wander(seconds, 40)))
    spits = noise(seconds, 900, 9000) * np.maximum(np.sin(cycle), 0) ** 6
    buzz = band(np.tanh(9 * np.sin(cycle) + 4), 150, 4000)
    return unit(fade((spits + 0.2 * buzz) * (1 + 0.6 * wander(seconds, 25)), 0.002, seconds / 3))


def beep(pitch, seconds, edge=0.2):
    """An electronic tone; `edge` roughens it."""
    cycle = TAU * pitch * clock(seconds)
    return fade(np.sin(cycle) + edge * (np.sin(3 * cycle) + 0.6 * np.sin(5 * cycle)), 0.005, 0.03)


def note(number):
    """The pitch of a MIDI note number."""
    return 440 * 2 ** ((number - 69) / 12)


def bell(number, seconds=3):
    """A music-box tine."""
    return modes(note(number), (1, 1.003, 2, 3.01, 5.4, 8.93), seconds, 1.7, 0.0005)


def piano(number, seconds=6):
    """A felted upright piano, with two slightly mistuned strings to the note."""
    ratios = [partial * np.sqrt(1 + 0.0004 * partial ** 2) for partial in range(1, 11)]
    strings = [(0, gain, modes(note(number) * tune, ratios, seconds, 1.5, 0)) for tune, gain in ((1, 1), (1.002, 0.5))]
    return unit(fade(mix(*strings, (0, 0.08, burst(0.08, 80, 700))), 0.005))


def bowed(number, seconds, brightness=900, attack=None):
    """A small string section holding one note."""
    table_phase = np.linspace(0, TAU, 2049)
    pitch = note(number)
    table = sum(np.sin(k * table_phase) / k / (1 + (k * pitch / brightness) ** 2)
                for k in range(1, min(60, int(RATE / 4 / pitch))))
    sound = 0
    for tune in (0.996, 1, 1.004):
        drift = 0.002 * wander(seconds, 1.5) + 0.002 * np.sin(TAU * between(4.5, 5.8) * clock(seconds))
        sound = sound + np.interp(phase(pitch * (tune + drift)) % TAU, table_phase, table)
    return fade(unit(sound) + 0.03 * noise(seconds, 500, 3000), attack or seconds * 0.4, seconds * 0.45)
