"""Signal primitives. Signals are mono float arrays at RATE; times are seconds and pitches are hertz."""

import zlib

import numpy as np
from scipy import fft, interpolate, signal

RATE = 44100
TAU = 2 * np.pi
_random = np.random.RandomState(0)


def seed(name):
    """Restart the random stream from a name, so that no sound depends on the ones made before it."""
    _random.seed(zlib.crc32(name.encode()))


def between(low, high, size=None):
    """Uniform random values."""
    return _random.uniform(low, high, size)


def samples(seconds):
    """The number of samples in a duration."""
    return int(round(seconds * RATE))


def clock(seconds):
    """The time of every sample in a duration."""
    return np.arange(samples(seconds)) / RATE


def curve(seconds, points):
    """A smooth contour through evenly spaced points; a single number gives a constant."""
    if np.isscalar(points):
        return np.full(samples(seconds), float(points))
    return interpolate.PchipInterpolator(np.linspace(0, seconds, len(points)), points)(clock(seconds))


def unit(sound):
    """Scale to a peak of one."""
    return sound / (np.abs(sound).max() + 1e-12)


def shape(sound, gain):
    """Filter by gain(frequency). The filter is circular, so a loop stays a loop."""
    return fft.irfft(fft.rfft(sound) * gain(fft.rfftfreq(len(sound), 1 / RATE) + 1e-6), len(sound))


def band_gain(low, high):
    """The gain function of a gentle band-pass."""
    return lambda hz: 1 / np.sqrt((1 + (low / hz) ** 6) * (1 + (hz / high) ** 6))


def band(sound, low, high):
    """A causal band-pass, for sounds with an attack to preserve."""
    return signal.sosfilt(signal.butter(2, [low, high], "band", fs=RATE, output="sos"), sound)


def noise(seconds, low=20, high=16000):
    """Seamless pink noise within a band, peaking at about one."""
    gain = band_gain(low, high)
    sound = shape(_random.standard_normal(samples(seconds)), lambda hz: gain(hz) / np.sqrt(hz))
    return sound / sound.std() / 3.5


def wander(seconds, rate):
    """A seamless random contour within -1..1 that turns about `rate` times a second."""
    count = max(3, int(seconds * rate))
    points = between(-1, 1, count)
    spline = interpolate.CubicSpline(np.linspace(0, seconds, count + 1), [*points, points[0]], bc_type="periodic")
    return unit(spline(clock(seconds)))


def phase(pitch):
    """The running phase of a pitch contour."""
    return TAU * np.cumsum(pitch) / RATE


def fade(sound, attack=0.001, release=0.02):
    """Ease both ends to silence."""
    time = np.arange(len(sound)) / RATE
    ramp = np.minimum(time / attack, 1) * np.minimum(time[::-1] / release, 1)
    return (sound.T * np.sin(ramp * np.pi / 2) ** 2).T


def decay(seconds, attack=0.001):
    """An envelope that falls by 60 dB over the duration."""
    return fade(np.exp(-6.9 * clock(seconds) / seconds), attack, seconds / 10)


def mix(*layers, loop=None):
    """Sum (start, gain, sound) layers. With a loop length, whatever overruns wraps round to the start."""
    total = np.zeros(max(samples(start) + len(sound) for start, _, sound in layers))
    for start, gain, sound in layers:
        total[samples(start):samples(start) + len(sound)] += gain * sound
    return wrap(total, loop) if loop else total


def wrap(sound, seconds):
    """Fold a sound into a loop."""
    length = samples(seconds)
    return np.pad(sound, (0, -len(sound) % length)).reshape(-1, length).sum(axis=0)


def convolve(sound, response):
    """Excite a resonating body with a sound."""
    return signal.fftconvolve(sound, response)


def reverb(sound, seconds, wet, loop=False):
    """Add a diffuse room whose high frequencies die away first."""
    tail = mix((0.018, 1, noise(seconds, 90, 1300) * decay(seconds, 0.02)),
               (0.011, 0.7, noise(seconds / 2, 1300, 6000) * decay(seconds / 2, 0.008)))
    room = convolve(sound, tail / np.linalg.norm(tail))
    return mix((0, 1 - wet, sound), (0, wet, room), loop=len(sound) / RATE if loop else None)
