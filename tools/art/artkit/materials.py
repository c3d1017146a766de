"""The materials that models share, and the layout of the atlas of small details."""
from dataclasses import dataclass
from typing import Optional


@dataclass(frozen=True)
class Material:
    texture: Optional[str] = None
    repeat: Optional[float] = 1.0  # metres to one repeat; None stretches the picture over each shape
    colour: tuple = (1, 1, 1, 1)
    emission: tuple = (0, 0, 0)


MATERIALS = {
    "wood": Material("wood.jpg"),
    "dark_wood": Material("wood.jpg", colour=(.62, .52, .48, 1)),
    "iron": Material("iron.jpg", .8),
    "steel": Material("steel.jpg", .4),
    "brass": Material("brass.jpg", .4),
    "rust": Material("rust.jpg", 1.2),
    "green": Material("painted_iron.jpg", 1.6),
    "red": Material("red_iron.jpg", .7),
    "brick": Material("brick.jpg", 2),
    "stone": Material("rock.jpg", 1.5),
    "coal": Material("rock.jpg", .4, (.2, .2, .23, 1)),
    "bark": Material("wood.jpg", .9, (.55, .65, .75, 1)),
    "cloth": Material("sackcloth.jpg", .6),
    # Pale hemp, with a faint glow of its own so that a hanging rope reads against dark stone under a weak lamp.
    "hemp": Material("sackcloth.jpg", .15, (1, .93, .74, 1), (.16, .13, .08)),
    "wool": Material("sackcloth.jpg", .25, (.3, .42, .7, 1)),
    "oilskin": Material("oilskin.jpg", .9),
    "leather": Material("leather.jpg", .35),
    "rubber": Material("steel.jpg", .3, (.13, .13, .14, 1)),
    "enamel": Material("enamel.jpg", .9),
    "bone_rubber": Material("enamel.jpg", .3, (.7, .68, .6, 1)),
    "rug": Material("rug.jpg", None),
    "details": Material("details.jpg"),
    "lamp": Material(colour=(.9, .75, .45, 1), emission=(1, .72, .34)),
    # The Warden's lamp glass: the cold blue-white of the light it casts, where every lamp of the station burns warm.
    "cold_lamp": Material(colour=(.75, .87, 1, 1), emission=(.55, .77, 1)),
    "fire": Material(colour=(.5, .15, .03, 1), emission=(1, .3, .04)),
    "moonlit": Material("enamel.jpg", .7, (.2, .26, .34, 1), (.09, .14, .23)),
    "lens": Material(colour=(.08, .1, .06, 1), emission=(.42, .5, .24)),
    "water": Material("dark_water.jpg", .4, (.5, .62, .7, 1), (.02, .035, .05)),
    "slurry": Material("dark_water.jpg", .4, (.42, .55, .16, 1), (.02, .035, .005)),
    "page": Material(repeat=None, colour=(.84, .8, .68, 1)),
    "photo": Material("photograph.jpg", None),
    "duty_board": Material("duty_board.jpg", None),
    # The drowned engineer: sodden cloth and skin, pale and faintly alight in the dark.
    "ghost": Material("oilskin.jpg", .9, (.62, .7, .72, 1), (.11, .16, .17)),
    "ghost_face": Material("enamel.jpg", .3, (.78, .84, .82, 1), (.2, .26, .26)),
    # The Night Porter's long nightshirt, and the automaton's red alarm cheeks.
    "nightshirt": Material("sackcloth.jpg", .5, (.86, .84, .76, 1)),
    "skin": Material("enamel.jpg", .3, (.82, .66, .56, 1)),
    "alarm_lamp": Material(colour=(.9, .2, .15, 1), emission=(1, .12, .06)),
    # The station cat: a brown tabby with a pale chest, muzzle and paws.
    "tabby": Material("sackcloth.jpg", .12, (.55, .42, .3, 1)),
    "tabby_pale": Material("sackcloth.jpg", .12, (.85, .8, .7, 1)),
    # Bess, the keeper's dog: a black sheepdog with a white ruff, muzzle and paws.
    "collie": Material("sackcloth.jpg", .2, (.16, .14, .13, 1)),
    "collie_pale": Material("sackcloth.jpg", .2, (.86, .84, .8, 1)),
    # The paddock's pony: a bay with a dark muzzle and hooves.
    "pony_bay": Material("sackcloth.jpg", .18, (.42, .25, .14, 1)),
    "pony_muzzle": Material("sackcloth.jpg", .15, (.16, .11, .09, 1)),
}

PICTURE_CELLS = ("dial", "clock", "keys", "note", "books", "label", "danger", "ticking")
SWATCHES = {
    "black": (38, 37, 38), "ivory": (205, 196, 170), "crimson": (140, 42, 34), "bottle_green": (58, 108, 68),
    "amber": (140, 88, 36), "navy": (58, 74, 104), "yellow": (200, 160, 44), "tin": (150, 152, 150),
    "straw": (150, 138, 84), "moss": (92, 106, 58), "copper": (172, 104, 66), "tan": (140, 110, 76),
}

# Name: (left, top, size) in UV units. Pictures fill the upper half of the atlas and swatches the lower.
ATLAS_CELLS = {name: (i % 4 / 4, i // 4 / 4, 1 / 4) for i, name in enumerate(PICTURE_CELLS)}
ATLAS_CELLS.update({name: (i % 4 / 4 + .06, .53 + i // 4 / 6, .1) for i, name in enumerate(SWATCHES)})
