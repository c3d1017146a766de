"""Seamless background loops and far-off events."""

import numpy as np

from catalogue import sound
from dsp import TAU, band, between, clock, curve, fade, mix, noise, phase, reverb, wander
from sources import bubble, burst, click, creak, metal, swish, thud


def wind(seconds):
    """Gusts over heather; as a gust rises, it sounds higher and higher whistles."""
    gust = 0.5 + 0.4 * wander(seconds, 0.4) + 0.1 * wander(seconds, 2)
    air = noise(seconds, 50, 350) * (0.4 + gust) + noise(seconds, 400, 2600) * 0.55 * gust ** 2
    for strength in np.linspace(0.3, 0.9, 7):
        pitch = 260 + 520 * strength
        whistle = band(np.tile(noise(seconds, 200, 1200), 2), pitch - 9, pitch + 9)[len(gust):]
        air += 3 * strength * whistle * np.exp(-((gust - strength) / 0.09) ** 2)
    return air


@sound(-26, loop=True)
def moor_wind():
    """The open moor."""
    return wind(24)


@sound(-32, loop=True)
def room_tone():
    """A large damp hall with a leaking roof."""
    drips = mix(*[(at, between(0.25, 1), bubble(between(800, 1900))) for at in between(0, 20, 15)], loop=20)
    air = noise(20, 40, 220) * (1 + 0.3 * wander(20, 0.3)) + 0.06 * noise(20, 400, 3000)
    return 0.2 * air + reverb(drips, 2.4, 0.6, loop=True)


@sound(-23, loop=True)
def boiler_rumble():
    """A firebox, leaking steam and ticking plates."""
    ticks = mix(*[(at, 0.1, metal(between(300, 800), 0.3)) for at in between(0, 10, 7)], loop=10)
    fire = noise(10, 30, 130) * (1 + 0.4 * wander(10, 6)) + 0.25 * noise(10, 150, 700) * (1 + 0.6 * wander(10, 13))
    return fire + ticks + 0.03 * noise(10, 2500, 7000) * (1 + wander(10, 0.6))


@sound(-19, loop=True)
def pump_engine():
    """Four strokes of the beam engine."""
    layers = [(0, 0.25, noise(6.4, 35, 180))]
    for at in 0.1 + 1.6 * np.arange(4):
        layers += [(at, 1, thud(48, 0.6)), (at, 0.35, metal(118, 0.7)),
                   (at + 0.1, 0.3, swish(0.6, 900, 6000, (0, 1, 0.3, 0))),
                   (at + 0.8, 0.6, thud(62, 0.4)), (at + 0.8, 0.2, click(420)), (at + 1.2, 0.12, click(700)),
                   (at + 0.9, 0.12, creak(0.55, (40, 110, 70), metal(300, 0.1)))]
    return reverb(mix(*layers, loop=6.4), 1.3, 0.3, loop=True)


@sound(-30, loop=True)
def electric_hum():
    """Mains hum from an old transformer."""
    cycle = TAU * 50 * clock(4)
    hum = sum(np.sin(k * cycle + between(0, TAU)) * (1 + 0.2 * wander(4, 1)) / k ** 1.2 for k in (3, *range(2, 40, 2)))
    return hum + 0.1 * noise(4, 2000, 7000) * np.sin(cycle) ** 8


@sound(-25, loop=True)
def running_water():
    """A stream in a brick culvert."""
    bubbles = mix(*[(at, between(0.2, 1) ** 3, bubble(280 * 2 ** between(0, 3.2), between(0.025, 0.09)))
                    for at in between(0, 10, 2200)], loop=10)
    return reverb(0.5 * bubbles + 0.4 * noise(10, 200, 5000) * (1 + 0.3 * wander(10, 8)), 0.9, 0.3, loop=True)


@sound(-24)
def pipe_knock():
    """Water hammer, rooms away."""
    knocks = mix(*[(at, gain, metal(165, 0.6)) for at, gain in ((0, 1), (0.42, 0.7), (0.7, 0.85), (1.5, 0.4))])
    return reverb(band(knocks, 90, 1300), 2.6, 0.65)


@sound(-27)
def owl():
    """A tawny owl: one hoot, a pause, and a long quavering one."""
    def hoot(seconds, quaver):
        cycle = phase(curve(seconds, (640, 770, 760, 730, 620)))
        tone = np.sin(cycle) + 0.07 * np.sin(2 * cycle) + 0.1 * noise(seconds, 600, 1400)
        return fade(tone * (1 + quaver * np.sin(TAU * 13 * clock(seconds))), 0.06, seconds / 2)
    return reverb(mix((0, 1, hoot(0.55, 0)), (1.5, 0.5, hoot(0.13, 0)), (1.85, 0.8, hoot(1.1, 0.5))), 1.8, 0.4)


@sound(-18)
def thunder():
    """A peal rolling in from the far side of the moor."""
    rolls = [(at, np.exp(-at / 2) * between(0.4, 1), burst(3, 28, 120 + 700 * np.exp(-at), 0.05))
             for at in between(0, 4.5, 22)]
    return reverb(mix((0, 0.6, burst(1.2, 150, 1800, 0.03)), *rolls), 2.5, 0.5)
