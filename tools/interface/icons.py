"""Line icons, drawn on a grid of 24 units with one stroke width."""

import numpy as np

from pen import Pen, arc_points, bend


def radial(radii, x=12, y=12, start=-90):
    """Flat coordinates of points spaced evenly round a centre, at the given radii."""
    angles = np.radians(start + np.arange(len(radii)) * 360 / len(radii))
    return np.stack([x + np.cos(angles) * radii, y + np.sin(angles) * radii], 1).ravel().tolist()


def hand(tips):
    """A hand whose four fingertips reach the given heights."""
    pen = Pen()
    for index, tip in enumerate(tips):
        x = 9 + 3 * index
        pen.line(x - 1.5, 12 if index else 14.5, *arc_points(x, tip, 1.5, 180, 360), x + 1.5, 12)
    return pen.line(19.5, 12, *bend(19.5, 15, 19.5, 21.5, 13.5, 21.5), *bend(12.5, 21.5, 9, 21.5, 7, 18.5),
                    *bend(3.8, 14, 2.6, 12, 4.6, 10.6, 6, 12.6), 7.5, 14.5)


def arrow(degrees):
    """A chevron, turned from pointing right."""
    return Pen().line(9, 5, 16, 12, 9, 19).turn(degrees)


def eye():
    """An open eye."""
    return Pen().loop(*bend(2, 12, 7, 3.5, 17, 3.5, 22, 12), *bend(22, 12, 17, 20.5, 7, 20.5, 2, 12)).arc(12, 12, 3.2)


def padlock():
    """A padlock without its shackle."""
    return Pen().box(5, 10.5, 19, 21, 1.8).dot(12, 14.8, 1.35).line(12, 15, 12, 17.7)


def keypad():
    """Nine buttons and a display."""
    pen = Pen().box(4.5, 2, 19.5, 22, 2).line(8.3, 6, 15.7, 6)
    for index in range(9):
        pen.dot(8.5 + 3.5 * (index % 3), 10.6 + 3.7 * (index // 3), 1.05)
    return pen


def trap():
    """A sprung jaw with teeth, on its base."""
    teeth = []
    for index, angle in enumerate(np.radians(np.linspace(180, 360, 11))):
        radius = 5.4 if index % 2 else 9.3
        teeth += [12 + radius * np.cos(angle), 15 + radius * np.sin(angle)]
    return Pen().arc(12, 15, 9.5, 180, 360).line(*teeth, width=1).box(2, 15.5, 22, 19).line(10, 13.3, 14, 13.3)


def steps():
    """Two boot prints, the right one a stride ahead: someone walking near."""
    pen = Pen()
    for x, y in ((7.6, 10.6), (16.4, 4.2)):
        pen.fill(*arc_points(x, y + 0.4, 3, height=4.3)).fill(*arc_points(x, y + 8.1, 2.5, height=2.3))
    return pen


def valve_wheel():
    """A five-spoked handwheel."""
    pen = Pen().arc(12, 12, 9.7).arc(12, 12, 7.2).arc(12, 12, 2)
    for spoke in range(5):
        pen.line(*radial([2.2], start=72 * spoke - 90), *radial([7.1], start=72 * spoke - 90))
    return pen


def gate():
    """A barred gate between two posts."""
    pen = Pen().line(3, 6, 3, 21).line(21, 6, 21, 21).dot(3, 5, 1.4).dot(21, 5, 1.4)
    for x, top in ((6.6, 7), (10.2, 4), (13.8, 4), (17.4, 7)):
        pen.line(x, top, x, 20.5).fill(x - 1.2, top + 0.8, x, top - 2, x + 1.2, top + 0.8)
    return pen.line(3, 11, 21, 11).line(3, 18, 21, 18)


def mirrored(pen, *numbers):
    """Stroke a line and its reflection in the vertical centre line."""
    return pen.line(*numbers).line(*[value if index % 2 else 24 - value for index, value in enumerate(numbers)])


def controls():
    """Icons for what the player can do."""
    return {
        "hand": hand((5.8, 4, 5, 7.6)),
        "grab": hand((9, 8, 8.5, 9.8)),
        "tap": hand((6.8, 11, 11.5, 12.3)).arc(9, 6.6, 4.4, 165, 375),
        "swipe": hand((7.5, 11.2, 11.6, 12.3)).line(3, 3.3, 15, 3.3).line(4.8, 1.5, 3, 3.3, 4.8, 5.1)
        .line(13.2, 1.5, 15, 3.3, 13.2, 5.1),
        "look": mirrored(Pen(), 4.5, 9, 1.8, 12, 4.5, 15).line(9, 4.5, 12, 1.8, 15, 4.5)
        .line(9, 19.5, 12, 22.2, 15, 19.5).arc(12, 12, 4.2).dot(12, 12, 1.5),
        "mouse": Pen().box(8.3, 5, 15.7, 19.5, 3.6).line(12, 5, 12, 10).line(3.8, 9.5, 1.5, 12.2, 3.8, 14.9)
        .line(20.2, 9.5, 22.5, 12.2, 20.2, 14.9),
        "drop": Pen().line(12, 3, 12, 15).line(7.5, 10.5, 12, 15, 16.5, 10.5)
        .line(4, 16.5, 4, 20.5, 20, 20.5, 20, 16.5),
        "crouch": Pen().arc(14.5, 6.8, 2.2).line(12.5, 10.3, 8, 16, 14, 16.3, 11, 21, 14, 21)
        .line(12.5, 10.3, 15.3, 13.3, 19, 12.8),
        "stand": mirrored(Pen(), 12, 8, 9, 9.3, 7.7, 13.5).arc(12, 4.2, 2.2).line(12, 8, 12, 14)
        .line(9.3, 22, 12, 14, 14.7, 22),
        "eye": eye().dot(12, 12, 1.2),
        "hide": eye().fill(3.7, 1.5, 22.5, 20.3, 20.8, 22, 2, 3.2, ink=0).line(3.5, 4, 20, 20.5),
        "door": Pen().line(6, 21, 6, 3, 18, 3, 18, 21).line(3, 21, 21, 21).dot(14.7, 12.6),
        "exit": Pen().line(13, 7, 13, 3, 4, 3, 4, 21, 13, 21, 13, 17).line(9, 12, 21, 12)
        .line(17.5, 8.5, 21, 12, 17.5, 15.5),
        "craft": Pen().line(10.3, 10.5, *arc_points(12, 20.8, 1.7, 180, 0), 13.7, 10.5,
                            *arc_points(12, 6, 4.8, 68, -65), 14, 6.2, 10, 6.2,
                            *arc_points(12, 6, 4.8, 245, 112)).turn(45),
        "taser": Pen().loop(2.5, 7, 15, 7, 15, 12.5, 9.5, 12.5, 8, 20, 3, 20, 4.5, 12.5, 2.5, 11.5)
        .line(*bend(12.5, 12.5, 12.5, 15.5, 9, 15.5)).line(21, 4.5, 18, 10, 22, 9.5, 19, 15).line(12, 7, 12, 12),
        "trap": trap(), "keypad": keypad(), "steps": steps(),
        "lock": padlock().line(8, 10.5, *arc_points(12, 7, 4, 180, 360), 16, 10.5),
        "unlock": padlock().line(8, 10.5, *arc_points(12, 6, 4, 180, 340)),
    }


def menus():
    """Icons for screens and widgets."""
    return {
        "arrow_right": arrow(0), "arrow_down": arrow(90), "arrow_left": arrow(180), "arrow_up": arrow(270),
        "pause": Pen().box(6, 4.5, 10, 19.5, 0.8).box(14, 4.5, 18, 19.5, 0.8),
        "play": Pen().loop(7, 4, 20, 12, 7, 20),
        "skip": Pen().loop(5, 5, 15.5, 12, 5, 19).line(19, 5, 19, 19),
        "settings": Pen().loop(*radial([9.7, 9.7, 9.7, 7.2, 7.1, 7.2] * 8, start=-97.5)).arc(12, 12, 3.2),
        "back": Pen().line(20, 12, 4, 12).line(10.5, 5.5, 4, 12, 10.5, 18.5),
        "close": mirrored(Pen(), 5.5, 5.5, 18.5, 18.5),
        "check": Pen().line(4, 12.5, 9.5, 18, 20, 6.5),
        "backspace": Pen().loop(8, 5.5, 21.5, 5.5, 21.5, 18.5, 8, 18.5, 2, 12).line(11.5, 9, 17.5, 15)
        .line(17.5, 9, 11.5, 15),
        "language": Pen().arc(12, 12, 9.5).arc(12, 12, 4.2, 0, 360, 9.5).line(3.2, 8.7, 20.8, 8.7)
        .line(3.2, 15.3, 20.8, 15.3),
        "hint": Pen().loop(9, 17, 8.7, 15, *arc_points(12, 9, 6.4, 135, 405), 15.3, 15, 15, 17)
        .line(9.7, 20.3, 14.3, 20.3)
        .arc(12, 9, 3.4, 190, 265),
        "book": mirrored(Pen(), *bend(12, 6.5, 8, 3.5, 2.5, 5), *bend(2.5, 18.5, 8, 17, 12, 20)).line(12, 6.5, 12, 20),
        "diary": Pen().box(4.5, 2.5, 19.5, 21.5, 1.6).line(8, 2.5, 8, 21.5)
        .line(12, 2.5, 12, 10, 14, 8.3, 16, 10, 16, 2.5),
        "note": Pen().loop(5, 2.5, 14, 2.5, 19, 7.5, 19, 21.5, 5, 21.5).line(14, 2.5, 14, 7.5, 19, 7.5)
        .line(8.5, 12.5, 15.5, 12.5).line(8.5, 16.5, 13.5, 16.5),
        "video": Pen().box(2.5, 5, 21.5, 19, 2.2).loop(10, 8.8, 15.3, 12, 10, 15.2),
        "ghost": Pen()
        .loop(*arc_points(12, 10, 7.5, 180, 360), 19.5, 21, 17, 18.7, 14.5, 21, 12, 18.7, 9.5, 21, 7, 18.7,
                            4.5, 21).dot(9.2, 10.3, 1.25).dot(14.8, 10.3, 1.25),
        # The Warden's likeness: his sou'wester's brim and crown, the round lenses and snout of his respirator.
        "warden": Pen().line(2.5, 10.5, *bend(6, 8.5, 18, 8.5), 21.5, 10.5)
        .line(*arc_points(12, 8.5, 5.5, 180, 360)).arc(12, 14.5, 5.6, 0, 180)
        .arc(9.4, 13, 1.7).arc(14.6, 13, 1.7).box(10.2, 16.2, 13.8, 19.8, 1).line(12, 19.8, 12, 22.5),
        "skull": mirrored(Pen(), 10.5, 18.5, 10.5, 21).loop(7.5, 21, 7.5, 17.3, *arc_points(12, 10.5, 8.2, 135, 405),
                                                            16.5, 17.3, 16.5, 21)
        .dot(8.7, 11.3, 2).dot(15.3, 11.3, 2).fill(12, 13.5, 13.2, 16, 10.8, 16),
        "music": Pen().line(9, 18, 9, 5.5, 19.5, 3, 19.5, 16).line(9, 9.3, 19.5, 6.8).arc(6.3, 18, 2.7)
        .arc(16.8, 16, 2.7),
        "sound": Pen().loop(3, 9, 7, 9, 12, 4.5, 12, 19.5, 7, 15, 3, 15).arc(12.5, 12, 4.5, -45, 45)
        .arc(12.5, 12, 8.5, -48, 48),
        "star": Pen().loop(*radial([10, 4.5] * 5, y=12.8)),
        "medal": mirrored(Pen(), 8.3, 10.3, 4.5, 2.5, 9, 2.5, 12, 8.7).arc(12, 15.3, 6.2)
        .fill(*radial([3.8, 1.6] * 5, y=15.4)),
        "coin": Pen().arc(12, 12, 9.5).arc(12, 12, 6.5).fill(*radial([3.6, 2.4] * 2)),
        "marker": Pen().loop(*radial([9.7, 7.5] * 2)).fill(*radial([4.2, 3.2] * 2)),
    }


def items():
    """Pictures of things, for the hint book and the inventory."""
    return {
        "key": Pen().arc(12, 5, 3.9).dot(12, 5, 1).line(12, 9, 12, 23).line(12, 22, 16, 22).line(12, 18.5, 15.3, 18.5)
        .turn(-45),
        "bottle": mirrored(Pen(), 12, 2, 10.3, 2, *bend(10.3, 7, 10.3, 9, 7.7, 9, 7.7, 12), 7.7, 22, 12, 22)
        .line(7.7, 14, 16.3, 14).line(7.7, 18.5, 16.3, 18.5).line(10.3, 4.5, 13.7, 4.5),
        "tin_can": Pen().arc(12, 5.5, 6.5, 0, 360, 2.4)
        .line(18.5, 5.5, *arc_points(12, 18.7, 6.5, 0, 180, 2.4), 5.5, 5.5)
        .arc(12, 9.3, 6.5, 0, 180, 2.4).arc(12, 15, 6.5, 0, 180, 2.4),
        "fuse": mirrored(Pen(), 8.8, 6.5, 8.8, 17.5).box(8, 2, 16, 6.5, 0.8).box(8, 17.5, 16, 22, 0.8)
        .line(*bend(12, 6.5, 16, 11, 8, 13, 12, 17.5), width=0.9).turn(45),
        "valve_wheel": valve_wheel(), "gate": gate(),
        "crank": Pen().box(2, 16, 6, 20, 0.4).line(6, 18, 11, 18, 11, 7, 14, 7).box(14, 4.8, 22, 9.2, 2.1),
        "crank_handle": Pen().box(8.7, 2, 15.3, 16, 3).line(12, 16, 12, 22).line(9.3, 18.3, 14.7, 18.3)
        .line(12, 6, 12, 12, width=0.9).turn(45),
        "crank_shaft": Pen().box(2, 16, 6, 20, 0.4).line(6, 18, 12, 18, 12, 7, 17.5, 7).arc(19.5, 7, 2),
        "cutter_jaws": mirrored(Pen(), 12, 11, 10, 3, *bend(10, 3, 4, 6, 5.5, 14.5)).box(4.5, 14.5, 19.5, 20.5, 1.6)
        .line(12, 11, 12, 14.5).dot(8.7, 17.5).dot(15.3, 17.5),
        "cutter_handles": mirrored(Pen(), 11, 5.7, 8, 13.5).arc(12, 4.2, 1.8).line(8, 14, 5.6, 20.7, width=2.9)
        .line(16, 14, 18.4, 20.7, width=2.9),
        "bolt_cutters": mirrored(Pen(), 12, 5.5, 10.8, 0.9, *bend(10.8, 0.9, 7.5, 3, 9, 7.7))
        .box(8.7, 7.7, 15.3, 10.5, 0.8).line(10.7, 10.5, 9, 16).line(13.3, 10.5, 15, 16)
        .line(9, 16.5, 7.6, 21.7, width=2.4).line(15, 16.5, 16.4, 21.7, width=2.4).turn(45),
        "crowbar": Pen().line(10, 22.5, 11.5, 19, *bend(11.5, 6, 11.5, 0.5, 15.5, 3), width=1.9)
        .line(18.8, 4.2, 15.5, 3, 17.6, 6, width=1.1).turn(35),
        "catapult": Pen().line(12, 22, 12, 13, width=2.4).line(7, 3.5, 12, 13, 17, 3.5, width=1.9)
        .line(7, 4, 12, 9.5, 17, 4, width=0.8).dot(12, 9.5, 1.4),
        "bell": mirrored(Pen(), 12, 3, 8.5, 4.5, *bend(8.5, 4.5, 7, 8, 7, 13), 5, 17.5, 12, 17.5)
        .line(12, 1, 12, 3).dot(12, 20, 1.6),
        "bucket": mirrored(Pen(), 12, 9, 5, 9, 7, 21.5, 12, 21.5).line(6, 13.5, 18, 13.5, width=0.9)
        .arc(12, 9, 7, 180, 360, 6.5).box(10, 1.5, 14, 3.5, 0.6),
        "coal": Pen().line(5, 15, 8.5, 8, 15, 6, 19.5, 10.5, 18.5, 17.5, 11, 19.5, 5, 15)
        .line(8.5, 8, 12, 13, 19.5, 10.5, width=0.9).line(12, 13, 11, 19.5, width=0.9),
    }


def all_icons():
    """Every icon's coverage mask, by name."""
    return {name: pen.mask() for name, pen in {**controls(), **menus(), **items()}.items()}
