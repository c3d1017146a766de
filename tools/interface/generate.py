#!/usr/bin/python3
"""Draw content/ui and content/video."""

from pathlib import Path

import icons
import paintings
import shapes
import title
from fields import to_image

CONTENT = Path(__file__).resolve().parents[2] / "content"
WHITE = (255, 255, 255)


def main():
    """Write every picture and the splash clip."""
    ui, video = CONTENT / "ui", CONTENT / "video"
    for folder in (ui, video):
        folder.mkdir(parents=True, exist_ok=True)
    for name, coverage in {**icons.all_icons(), **shapes.all_shapes()}.items():
        to_image(WHITE, coverage).save(ui / f"{name}.png", optimize=True)
    shapes.paper().save(ui / "paper.png", optimize=True)
    title.logo().save(ui / "logo.png", optimize=True)
    for paint in (paintings.menu_background, paintings.loading_background):
        paint().save(ui / f"{paint.__name__}.jpg", quality=92, subsampling=0, optimize=True)
    title.write_splash(video / "splash.mp4")


if __name__ == "__main__":
    main()
