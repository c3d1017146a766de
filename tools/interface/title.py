"""The weathered name, and the splash clip in which it comes out of the fog."""

import subprocess

import numpy as np
from PIL import Image, ImageDraw, ImageFont

from fields import blur, fractal, over, smooth, tint, to_image

FONT = "/usr/share/fonts/opentype/ebgaramond/EBGaramond12-Regular.otf"
NAME = "CREWMOOR"
BONE = (230, 224, 208)
LOGO_SIZE = (1280, 256)


def lettering():
    """The coverage of the widely spaced name, centred."""
    width, height = (2 * length for length in LOGO_SIZE)
    font, tracking = ImageFont.truetype(FONT, 370), 34
    image = Image.new("L", (width, height))
    x = (width - sum(map(font.getlength, NAME)) - tracking * (len(NAME) - 1)) / 2
    for letter in NAME:
        ImageDraw.Draw(image).text((x, 378), letter, 255, font, anchor="ls", stroke_width=2)
        x += font.getlength(letter) + tracking
    return np.asarray(image.resize(LOGO_SIZE, Image.Resampling.BOX), float) / 255


def logo():
    """The name as old signwriting: chipped, streaked by rain, and rusting from below."""
    letters = smooth(0.3, 0.7, blur(lettering(), 1) + 0.065 * fractal(LOGO_SIZE, (7, 7), 1, 3))
    chips = smooth(1.5, 2.1, fractal(LOGO_SIZE, (26, 26), 2, 5, 0.9))
    streaks = smooth(0, 2.5, fractal(LOGO_SIZE, (6, 110), 3, 3))
    depth = np.linspace(0, 1, LOGO_SIZE[1])[:, None] + 0.09 * fractal(LOGO_SIZE, (40, 60), 4)
    paint = over(tint(1 - 0.22 * streaks, BONE), (160, 122, 78), 0.6 * smooth(0.45, 0.95, depth))
    return to_image(paint, letters * (1 - 0.85 * chips))


def write_splash(path):
    """Encode three silent seconds that begin and end in black."""
    size = width, height = 960, 540
    frames = 90
    card = Image.new("RGBA", size)
    card.paste(logo().resize((700, 140), Image.Resampling.LANCZOS), (130, 200))
    name = np.asarray(card, np.float32)
    far, near = (fractal((width + 3 * frames, height), (330, 130), seed) for seed in (5, 6))
    y, x = np.mgrid[:height, :width]
    pool = np.exp(-((x - 480) / 470) ** 2 - ((y - 290) / 190) ** 2)
    video = bytearray()
    for frame in range(frames):
        time = frame / (frames - 1)
        behind, ahead = far[:, frame:frame + width], near[:, 2 * (frames - frame):][:, :width]
        picture = tint(0.12 + pool * np.clip(0.55 + 0.18 * behind, 0, 2), (48, 63, 80))
        shown = smooth(0, 1, time * 3 - 0.4 + 0.2 * ahead) * blur(name[..., 3] / 255, 7 * smooth(0.5, 0, time))
        picture = over(picture, over(name[..., :3], BONE, 1 - name[..., 3] / 255), shown)
        picture = over(picture, (74, 92, 110), pool * smooth(-1, 2, ahead) * (0.6 - 0.5 * smooth(0.1, 0.7, time)))
        video += to_image(picture * smooth(0, 0.14, time) * smooth(1, 0.87, time)).tobytes()
    subprocess.run(["ffmpeg", "-v", "error", "-y", "-f", "rawvideo", "-pix_fmt", "rgb24", "-s", f"{width}x{height}",
                    "-r", "30", "-i", "-", "-c:v", "libx264", "-crf", "18", "-threads", "1", "-pix_fmt", "yuv420p",
                    "-movflags", "+faststart", "-fflags", "+bitexact", str(path)], input=video, check=True)
