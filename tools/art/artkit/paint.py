"""The painting kit. Images are float arrays in 0-255, masks are in 0-1, and every operation wraps, so results tile."""
import zlib

import numpy as np
from PIL import Image
from scipy import ndimage
from scipy.spatial import cKDTree

SIZE = 512
V, U = (np.mgrid[:SIZE, :SIZE] + .5) / SIZE
TEXTURES = {}
random = np.random.RandomState()  # reseeded from each texture's name, so that no texture changes another


def texture(extension="jpg", size=None):
    """Registers a function returning an image as the texture of the same name, optionally resized."""
    def register(draw):
        TEXTURES[f"{draw.__name__}.{extension}"] = (draw, size)
        return draw
    return register


def to_image(pixels):
    return Image.fromarray(np.clip(pixels, 0, 255).astype(np.uint8))


def write_all(folder):
    for name, (draw, size) in TEXTURES.items():
        random.seed(zlib.crc32(name.encode()))
        image = to_image(draw())
        (image.resize(size, Image.LANCZOS) if size else image).save(folder / name, quality=88, optimize=True)


def noise(features, stretch=1, rough=1.3, width=SIZE):
    """Fractal noise of unit deviation with about `features` blotches across; `stretch` draws them out vertically."""
    fy, fx = np.fft.fftfreq(SIZE, 1 / SIZE)[:, None] * stretch, np.fft.fftfreq(width, 1 / SIZE)
    spectrum = np.fft.fft2(random.normal(size=(SIZE, width))) / (features ** 2 + fx ** 2 + fy ** 2) ** (rough / 2 + .25)
    field = np.fft.ifft2(spectrum).real
    return (field - field.mean()) / field.std()


def step(values, low, high):
    t = np.clip((values - low) / (high - low), 0, 1)
    return t * t * (3 - 2 * t)


def blur(values, radius):
    return ndimage.gaussian_filter(values * 1., radius, mode="wrap")


def mix(under, over, mask):
    return np.asarray(under) * (1 - mask[..., None]) + np.asarray(over) * mask[..., None]


def shade(image, light):
    return np.asarray(image) * light[..., None]


def mottled(colour, amount=.08, features=5):
    return shade(colour, 1 + amount * noise(features) + amount * .5 * noise(90))


def relief(image, height, strength=1.):
    """Bakes in light from above and to the left, and darkens the hollows."""
    slope = height - np.roll(height, (2, 1), (0, 1))
    return shade(image, np.clip(1 + strength * (.55 * slope + .4 * (height - blur(height, 5))), .35, 1.5))


def grime(image, amount=.35, runs=6):
    """Damp patches and, on walls, the streaks that run down from them."""
    dirt = step(noise(3) * .7 + noise(14, runs) * .6, -.2, 2)
    return mix(image, shade(image, np.full(U.shape, .5)) * (.9, .95, .75), dirt * amount * 2)


def courses(columns, rows, stagger=0., wobble=.5):
    """Lays blocks. Returns the distance to the nearest joint in pixels, and a random number in -1..1 for each block."""
    row = (V * rows).astype(int)
    x = U * columns + row * stagger
    across = np.minimum(x % 1, 1 - x % 1) * SIZE / columns
    down = np.minimum(V * rows % 1, 1 - V * rows % 1) * SIZE / rows
    lots = random.uniform(-1, 1, (rows, columns))
    return np.minimum(across, down) + wobble * noise(25), lots[row, x.astype(int) % columns]


def cells(columns, rows, jitter=.3):
    """Like courses, for irregular stones."""
    y, x = np.mgrid[:rows, :columns] + random.uniform(-jitter, jitter, (2, rows, columns))
    seeds = np.dstack([(x + np.arange(rows)[:, None] * .5) % columns, y % rows]).reshape(-1, 2)
    distance, nearest = cKDTree(seeds, boxsize=(columns, rows)).query(np.dstack([U * columns, V * rows]), 2)
    edge = (distance[..., 1] - distance[..., 0]) * SIZE / (columns + rows)
    return blur(edge, 1.5) + .5 * noise(25), random.uniform(-1, 1, len(seeds))[nearest[..., 0]]


def cracks():
    return (1 - step(np.abs(noise(3, rough=1.8)), 0, .035)) * step(noise(3), .3, 1)


def with_alpha(image, alpha):
    return np.dstack([np.broadcast_to(image, (*alpha.shape, 3)), alpha * 255])
