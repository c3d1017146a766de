"""Formant voices and breath: the Warden behind his respirator, and the player."""

import numpy as np
from scipy import signal

from catalogue import add, sound
from dsp import RATE, TAU, band, between, convolve, curve, fade, mix, noise, phase, reverb, unit, wander
from sources import arc, click, modes, swish, thud

VOWELS = {"a": (730, 1090, 2440, 3400), "e": (530, 1840, 2480, 3500), "o": (520, 840, 2410, 3300),
          "u": (320, 800, 2240, 3200), "r": (490, 1300, 1690, 3300), "m": (250, 950, 2200, 3100)}
FORMANT_GAINS = (1, 0.7, 0.35, 0.18)


def voice(seconds, pitches, vowels, rough=0.2, breath=0.15, size=1.0, contour=(0, 1, 0.9, 0.7, 0)):
    """A glottal source gliding through vowels. `rough` adds jitter and growl; `size` lengthens the throat."""
    pitch = curve(seconds, pitches) * (1 + 0.025 * wander(seconds, 11) + 0.12 * rough * wander(seconds, 140))
    cycle = phase(pitch)
    glottis = sum(np.sin(k * cycle) / k ** 0.9 for k in range(1, int(4500 / pitch.max())))
    glottis *= 1 + rough * (0.7 * np.sin(cycle / 2) + 0.6 * wander(seconds, 70))
    source = (1 - breath) * glottis + 4 * breath * noise(seconds, 300, 6000) * (1 + 0.4 * (1 - breath) * np.sin(cycle))
    spoken = 0
    for index, vowel in enumerate(vowels):
        throat = sum(gain * signal.lfilter(*signal.iirpeak(hz / size, 5 + hz / 300, RATE), source)
                     for hz, gain in zip(VOWELS[vowel], FORMANT_GAINS))
        spoken = spoken + throat * curve(seconds, np.eye(len(vowels))[index] if len(vowels) > 1 else 1)
    return unit(fade(spoken * curve(seconds, contour), 0.01, 0.03))


def masked(speech, drive=1.5):
    """Speech as it leaves the respirator: overdriven, boxy, and ringing in the filter can."""
    speech = np.tanh(drive * unit(speech))
    can = unit(convolve(speech, modes(410, (1, 2.1, 3.3, 5.2), 0.03, 0.3, 0)))
    return reverb(band(mix((0, 1, speech), (0.003, 0.4, speech), (0, 0.35, can)), 75, 3200), 0.6, 0.2)


def warden(seconds, pitches, vowels, rough, drive=1.5, **options):
    """One utterance of the Warden's."""
    return masked(voice(seconds, pitches, vowels, rough, 0.22, 1.2, **options), drive)


@sound(-22, takes=3)
def warden_mutter():
    """A falling run of wordless syllables."""
    layers, at, count = [], 0, int(between(6, 10))
    for index in range(count):
        seconds = between(0.16, 0.34) + 0.3 * (index == count - 1)
        pitch = between(78, 98) - 2.2 * index
        vowels = "m" + "aeour"[int(between(0, 5))] + "mru"[int(between(0, 3))]
        layers.append((at, between(0.5, 1), voice(seconds, (pitch, pitch * 1.08, pitch * 0.88), vowels, 0.45, 0.2,
                                                  1.2)))
        if between(0, 1) < 0.35:
            layers.append((at, 0.15, swish(0.1, 1800, 4500)))
        at += seconds * 0.82 + 0.22 * (between(0, 1) < 0.2)
    return masked(mix(*layers))


@sound(-24, loop=True)
def warden_breathing():
    """Two slow breaths, with the tick of the respirator's valve."""
    layers = []
    for at in (0.1, 3.7):
        layers += [(at, 0.12, click(700)), (at, 0.55, voice(1.3, 60, "ue", 0.5, 0.95, 0.9, (0, 0.5, 0.9, 1, 0))),
                   (at, 0.15, swish(1.3, 1900, 2700)), (at + 1.45, 0.15, click(500)),
                   (at + 1.5, 0.9, voice(1.7, (58, 44), "aou", 0.9, 0.72, 1.25, (0, 1, 0.7, 0.3, 0)))]
    return mix((0, 1, masked(mix(*layers), 0.8)), loop=7.2)


add("warden_alert", -16, lambda: warden(0.5, (78, 90, 135), "mar", 0.5, 2))
add("warden_lost", -20, lambda: warden(1.6, (105, 92, 70, 76, 55), "rorm", 0.7, contour=(0, 1, 0.4, 0.8, 0.5, 0)))
add("warden_pain", -14, lambda: warden(0.85, (130, 185, 140, 80), "aaru", 0.7, 3))
# A bottle breaks on him: a short, winded grunt, lower and shorter than his pain.
add("warden_grunt", -15, lambda: warden(0.35, (115, 95, 70), "uao", 0.85, 3, contour=(0, 1, 0.6, 0)))
add("warden_roar", -11, lambda: mix((0, 1, warden(1.9, (85, 150, 165, 145, 75), "raaao", 1, 4)),
                                    (0.02, 0.6, warden(1.9, (48, 74, 80, 70, 42), "oaaou", 1, 3))))
add("player_hurt", -17, lambda: voice(0.38, (210, 225, 140), "ar", 0.35, 0.3, contour=(0, 1, 0.7, 0.25, 0)))
add("player_gasp", -23, lambda: voice(0.55, (230, 300), "rae", 0.3, 0.9, 0.92, (0, 0.6, 1, 0.4, 0)))
add("player_death", -15, lambda: reverb(mix(
    (0, 1, voice(1.2, (240, 310, 250, 160, 95), "aaro", 0.5, 0.3, contour=(0, 1, 0.9, 0.6, 0.3, 0.1, 0))),
    (1, 0.2, voice(1, 70, "ou", 0.8, 0.85))), 1.4, 0.25))


@sound(-12)
def warden_shock():
    """A scream chopped by the current."""
    scream = voice(1.7, (150, 260, 240, 255, 200, 100), "aeear", 0.7, 0.2, 1.15)
    spasm = 1 + 0.6 * np.sin(TAU * 17 * np.arange(len(scream)) / RATE)
    return mix((0, 1, masked(scream * spasm, 3)), (0, 0.35, arc(1.3, 62)))


@sound(-19, loop=True)
def heartbeat():
    """Four beats at 100 to the minute."""
    beats = [(0.02 + 0.6 * beat + at, gain, band(thud(pitch, 0.28), 30, 170))
             for beat in range(4) for at, gain, pitch in ((0, 1, 52), (0.21, 0.65, 64))]
    return mix(*beats, loop=2.4)


@sound(-19)
def tube_shout():
    """A call into the speaking tube, come out at the other end: thin, hollow and ringing in the pipe."""
    call = mix((0, 1, voice(0.55, (150, 190, 175), "ao", 0.25, 0.25)),
               (0.62, 0.9, voice(0.8, (185, 210, 150), "oeu", 0.3, 0.25)))
    pipe = unit(convolve(call, modes(330, (1, 2, 3, 4.02, 5.05), 0.25, 0.5, 0)))
    return reverb(band(mix((0, 0.5, call), (0, 1, pipe)), 280, 2600), 1.1, 0.35)


# The station cat: a small throat, so its formants sit high; a purr is a rumble of glottal pulses some 26 times a
# second, breathed in and out.
@sound(-24)
def cat_mew():
    """A rising, then falling, plea."""
    return reverb(voice(0.75, (560, 780, 820, 640, 470), "meau", 0.12, 0.12, 0.5, (0, 0.8, 1, 0.8, 0)), 0.4, 0.1)


@sound(-30, loop=True)
def cat_purr():
    """Two slow breaths of purring, the out-breath the louder."""
    seconds = 2.6
    rate = 26 * (1 + 0.04 * wander(seconds, 2))
    pulses = np.maximum(np.sin(phase(rate)), 0) ** 6
    body = band(noise(seconds, 40, 1800) * pulses, 40, 900) + 0.5 * band(np.sin(phase(rate * 2)) * pulses, 40, 400)
    breath = curve(seconds, (0.45, 0.7, 0.5, 0.35, 0.8, 1, 0.8, 0.45))
    return mix((0, 1, unit(body) * breath), loop=seconds)


@sound(-18)
def cat_hiss():
    """A spit, then a long hiss through bared teeth."""
    hiss = band(noise(1.1, 2500, 11000), 2500, 11000) * curve(1.1, (0, 1, 0.85, 0.7, 0.4, 0))
    return mix((0, 0.7, swish(0.08, 1500, 6000)), (0.04, 1, hiss), (0.06, 0.25, voice(0.5, (330, 300), "a", 0.9, 0.8, 0.5)))


# Bess, the keeper's sheepdog: a bigger throat than the cat's, so her formants sit lower; her bark is a short, rough
# shout that snaps shut, her growl a low rattle of glottal pulses.
def dog_bark_once(seconds=0.22, pitch=420):
    return voice(seconds, (pitch, pitch * 1.25, pitch * 0.8), "rao", 0.8, 0.25, 0.55, (0, 1, 0.85, 0.4, 0))


@sound(-13)
def dog_bark():
    """Two sharp barks, the second the higher."""
    return reverb(mix((0, 1, dog_bark_once()), (0.4, 1, dog_bark_once(0.2, 470))), 0.5, 0.15)


@sound(-19)
def dog_growl():
    """A long, low growl through bared teeth, rising at its end."""
    seconds = 1.4
    rate = 38 * (1 + 0.06 * wander(seconds, 3))
    pulses = np.maximum(np.sin(phase(rate)), 0) ** 4
    rattle = band(noise(seconds, 60, 2200) * pulses, 70, 1400)
    throat = voice(seconds, (110, 105, 125), "ro", 1, 0.5, 0.6, (0, 0.8, 1, 1, 0.6, 0))
    return reverb(mix((0, 0.8, unit(rattle) * curve(seconds, (0, 1, 0.9, 1, 0.3, 0))), (0, 0.7, throat)), 0.4, 0.1)


@sound(-15)
def dog_yelp():
    """A high yelp that breaks off."""
    return reverb(voice(0.35, (900, 1250, 700), "ea", 0.5, 0.2, 0.6, (0, 1, 0.8, 0.2, 0)), 0.4, 0.12)


@sound(-30, loop=True)
def dog_snore():
    """Two slow breaths of sleep, a soft snuffle on the in-breath."""
    layers = []
    for at in (0.1, 2.2):
        layers += [(at, 0.5, voice(1.1, 70, "uo", 0.9, 0.9, 0.6, (0, 0.5, 1, 0.6, 0))),
                   (at + 1.2, 0.35, band(noise(0.8, 200, 1500), 200, 1500) * curve(0.8, (0, 1, 0.4, 0)))]
    return mix(*layers, loop=4.2)


@sound(-14)
def dog_fall():
    """Down she goes: a thump on the ground and a startled squeal."""
    return mix((0, 1, thud(90, 0.3)), (0.05, 0.7, voice(0.3, (800, 1100, 600), "ea", 0.6, 0.3, 0.6)))
