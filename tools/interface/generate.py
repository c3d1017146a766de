#!/usr/bin/python3
"""Draw content/ui and content/video."""

from pathlib import Path

import arcade
import icons
import lift_map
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
    lift_map.lift_map().save(ui / "lift_map.png", optimize=True)
    for paint in (paintings.menu_background, paintings.loading_background):
        paint().save(ui / f"{paint.__name__}.jpg", quality=92, subsampling=0, optimize=True)
    title.write_splash(video / "splash.mp4")
    console_keys(CONTENT / "textures")
    arcade.main()


def console_keys(textures):
    """The Filter House console's key caps and slot arrows, as textures for the world's sprites."""
    masks = icons.all_icons()
    for name in ("arrow_left", "arrow_right", "arrow_up", "arrow_down", "check", "close"):
        to_image(WHITE, masks[name]).save(textures / f"console_{name}.png", optimize=True)
    to_image(WHITE, shapes.all_shapes()["panel_outline"]).save(textures / "console_slot.png", optimize=True)


if __name__ == "__main__":
    main()
