"""Footsteps, doors, items, machinery, weapons and interface sounds. Layers are (start, gain, sound)."""

import numpy as np

from catalogue import add, sound
from dsp import TAU, between, clock, curve, fade, mix, noise, phase, reverb
from sources import (BAR, PLATE, TIMBER, arc, beep, bell, bounce, bowed, bubble, burst, click, creak, grit, jingle,
                     metal, modes, scatter, splash, swish, thud, wood)


def step(contact, weight):
    """A heel, then a sole, meeting a surface."""
    return mix((0, weight, thud(between(75, 95), 0.14)), (0, 1, contact()), (between(0.06, 0.1), 0.45, contact()))


def wood_creak(seconds, rates):
    """Timber under strain."""
    return creak(seconds, rates, modes(between(290, 370), TIMBER, 0.035, 0.2))


def iron_creak(seconds, rates):
    """Rusty iron turning on iron."""
    return creak(seconds, rates, modes(between(380, 460), PLATE, 0.12, 0.4))


def slide(seconds):
    """Wood running on wood."""
    return mix((0, 0.5, wood_creak(seconds, (35, 80, 55))), (0, 0.8, swish(seconds, 200, 2200, (0, 1, 0.8, 1, 0))))


def impact(body, weight, room=0.25):
    """Something large striking home, with the rattle of its fittings."""
    return reverb(mix((0, 1, body), (0, weight, thud(58, 0.45)), (0.03, 0.1, jingle(0.2, 900, 6))), 1.2, room)


def layered(name, level, layers, takes=1):
    """Register the mix of the layers that layers() returns."""
    add(name, level, lambda: mix(*layers()), takes)


SURFACES = {
    "stone": (-27, 0.4, lambda: mix((0, 1, burst(0.07, 250, 3200)), (0.005, 0.25, grit(0.12, 1500, 7000)))),
    "wood": (-26, 0.7, lambda: wood(between(115, 150), 0.2)),
    "metal": (-25, 0.5, lambda: metal(between(170, 220), 0.4)),
    "grass": (-30, 0.3, lambda: grit(0.25, 800, 6000)),
    "water": (-25, 0.3, lambda: splash(0.4)),
}
for surface, (loudness, heft, strike) in SURFACES.items():
    add(f"step_{surface}", loudness, lambda strike=strike, heft=heft: step(strike, heft), takes=4)
layered("crawl", -31, lambda: [(0, 1, swish(0.6, 250, 2600)), (0.2, 0.4, grit(0.4, 900, 5000)),
                               (0.08, 0.5, thud(90, 0.12))], takes=2)
layered("warden_step", -18, lambda: [
    (0, 1, thud(between(52, 62), 0.35)), (0, 1, step(lambda: wood(between(135, 170), 0.14), 0)),
    (0.02, 0.35, grit(0.2, 900, 5000)), (0.05, 0.15, swish(0.35, 400, 2500)), (0.08, 0.05, jingle(0.15, 1900, 4))], 4)
layered("warden_swing", -18, lambda: [(0, 0.5, swish(0.45, 100, 500)), (0.12, 1, swish(0.25, 450, 1500))])
layered("warden_hit", -13, lambda: [(0, 1, thud(65, 0.4)), (0, 0.7, grit(0.12, 400, 3500)), (0, 0.3, metal(520, 0.6))])
layered("player_fall", -17, lambda: [(0, 0.3, swish(0.25, 300, 2500)), (0.15, 1, thud(58, 0.4)),
                                     (0.34, 0.6, thud(80)), (0.2, 0.2, grit(0.5, 500, 4000))])

# Doors and furniture.
layered("door_wood_open", -22, lambda: [(0, 0.7, click(900)), (0.1, 0.7, wood_creak(1.1, (25, 70, 190, 150, 260, 60)))])
layered("door_wood_close", -20, lambda: [(0, 0.3, wood_creak(0.45, (170, 110, 40))), (0.42, 1, impact(wood(95), 0.5)),
                                         (0.46, 0.4, click(1000))])
add("door_wood_slam", -13, lambda: impact(mix((0, 1.4, wood(80, 0.4)), (0.02, 0.5, click(800))), 1, 0.4))
layered("door_iron_open", -20, lambda: [(0, 0.8, metal(210, 0.5)),
                                        (0.15, 0.7, iron_creak(1.4, (30, 90, 240, 210, 70)))])
layered("door_iron_close", -18, lambda: [(0, 0.35, iron_creak(0.55, (220, 150, 50))),
                                         (0.5, 1, impact(metal(105, 1), 0.6)), (0.6, 0.4, click(600))])
add("door_iron_slam", -12, lambda: impact(1.5 * metal(78, 1.9), 1, 0.45))
layered("door_locked", -22, lambda: [(at, between(0.6, 1),
                                      mix((0, 1, click(between(600, 800))), (0.02, 0.6, wood(130))))
                                     for at in (0, 0.11, 0.3, 0.4, 0.5)])
layered("door_unlock", -22, lambda: [(0, 0.3, grit(0.2, 2500, 8000)), (0.22, 0.4, click(1900)),
                                     (0.45, 1, click(650)), (0.47, 0.5, wood(190))])
# The yard gate: a latch knocked up, a long rusty hinge under a heavy leaf, and iron against iron at the stop.
layered("gate", -17, lambda: [(0, 0.9, metal(340, 0.35)), (0, 0.4, click(700)), (0.02, 0.3, jingle(0.35, 1300, 6)),
                              (0.12, 0.9, iron_creak(1.5, (22, 60, 140, 95, 170, 60, 25))),
                              (1.55, 1, impact(mix((0, 1, metal(132, 1.3)), (0, 0.5, metal(207, 0.8))), 0.7, 0.4)),
                              (1.6, 0.35, jingle(0.6, 1050, 12))])
layered("gate_close", -15, lambda: [(0, 0.7, iron_creak(0.8, (30, 120, 80, 35))),
                                    (0.75, 1, impact(mix((0, 1.2, metal(118, 1.5)), (0, 0.5, metal(190, 1))), 0.9, 0.45)),
                                    (0.78, 0.6, click(520)), (0.8, 0.4, jingle(0.7, 1000, 16))])
layered("drawer_open", -25, lambda: [(0, 0.7, slide(0.45)), (0.42, 0.6, wood(220, 0.12))])
layered("drawer_close", -24, lambda: [(0, 0.5, slide(0.33)), (0.3, 1, wood(150)), (0.32, 0.1, jingle(0.1, 1800, 3))])
layered("wardrobe_open", -25, lambda: [(0, 0.6, wood(260, 0.08)), (0.05, 0.7, wood_creak(0.7, (60, 300, 380, 180)))])
layered("wardrobe_close", -24, lambda: [(0, 0.35, wood_creak(0.4, (330, 240, 70))), (0.38, 1, wood(120, 0.3))])

# Items.
layered("pick_up", -27, lambda: [(0, 1, swish(0.22, 500, 4000)), (0.1, 0.5, wood(380, 0.07))])
add("key_jingle", -26, lambda: jingle(0.45, 2900, 18))
add("drop_glass", -18, lambda: bounce(lambda: mix((0, 1, modes(1480, (1, 1.52, 2.4, 3.7, 5.1), 0.3, 0.4, 0.004)),
                                                  (0, 0.6, burst(0.025, 500, 8000))), 0.2, 7))
add("drop_tin", -18, lambda: bounce(lambda: metal(between(520, 600), 0.18), 0.19, 7))
layered("drop_heavy_metal", -15, lambda: [(0, 1, bounce(lambda: metal(310, 0.9), 0.14, 4)), (0, 0.8, thud(75))])
add("drop_small", -25, lambda: bounce(lambda: wood(between(600, 700), 0.07), 0.11, 4))
layered("craft", -21, lambda: [(0, 0.6, metal(650, 0.2)), *[(0.2 + 0.08 * n, 0.4, click(1500)) for n in range(5)],
                               (0.72, 1, metal(420, 0.5)), (0.72, 0.6, thud(110))])
# A spade driven into soft earth twice, the clod thrown aside.
layered("dig", -20, lambda: [(0, 0.5, thud(120, 0.15)), (0, 1, grit(0.3, 250, 3500)), (0.45, 0.5, thud(110, 0.15)),
                             (0.45, 1, grit(0.35, 200, 3000)), (0.9, 0.7, grit(0.25, 150, 2500))])
layered("paper", -29, lambda: [(0, 0.6, grit(0.25, 1500, 9000)), (0.15, 1, grit(0.35, 900, 7000)),
                               (0, 0.4, swish(0.45, 400, 3000))])

# Puzzles and machinery.
layered("keypad_beep", -25, lambda: [(0, 0.5, click()), (0.01, 0.5, beep(1175, 0.09))])
layered("keypad_accept", -22, lambda: [(0, 1, beep(880, 0.11)), (0.11, 1, beep(1175, 0.11)),
                                       (0.22, 1, beep(1760, 0.25))])
layered("keypad_refuse", -22, lambda: [(0, 1, beep(196, 0.17, 0.7)), (0.21, 1, beep(185, 0.32, 0.7))])
layered("lever", -19, lambda: [(0, 0.4, iron_creak(0.35, (40, 130, 60))), (0.32, 1, impact(metal(190, 0.4), 0.6))])
layered("valve", -21, lambda: [*[(0.55 * n, 0.7, iron_creak(0.5, (70, 330 + 50 * n, 160))) for n in range(3)],
                               (0.8, 0.3, swish(1.4, 2000, 8000)), (1.65, 0.6, metal(230, 0.5))])
layered("winch", -20, lambda: [*[(0.14 * n, between(0.5, 0.8), click(480)) for n in range(16)],
                               (0, 0.3, iron_creak(2.3, (30, 70, 40, 85, 35))), (0.2, 0.2, jingle(2, 1000, 40))])
# Bolt cutters biting through a chain: the jaws crushing the link, its snap, the chain running off the bars and
# falling in a heap on the cobbles with the padlock's heavier knock.
layered("chain_cut", -15, lambda: [
    (0, 0.5, iron_creak(0.35, (15, 45, 110))), (0.34, 1, click(2600)), (0.34, 0.9, metal(1350, 0.12)),
    (0.34, 0.5, burst(0.03, 1500, 9000)), (0.36, 0.4, thud(140, 0.1)),
    (0.42, 0.6, scatter(0.45, 14, lambda: metal(between(1700, 2600), 0.06))),
    (0.5, 0.55, jingle(0.7, 1150, 45)),
    (0.9, 0.9, bounce(lambda: mix((0, 1, metal(between(620, 760), 0.12)), (0, 0.6, grit(0.05, 2000, 7000))), 0.09, 5)),
    (0.95, 0.8, thud(95, 0.2)), (1.02, 0.6, metal(420, 0.25)), (1.05, 0.45, jingle(0.5, 950, 20))])
layered("planks_pried", -17, lambda: [
    (0, 0.6, wood_creak(0.75, (18, 45, 120, 330))), (0.65, 1, scatter(0.16, 12, lambda: wood(between(300, 900), 0.05))),
    (1.1, 0.9, bounce(lambda: wood(170), 0.16, 4))])
layered("fuse_spark", -21, lambda: [(0, 1, burst(0.06, 700, 9000)), (0, 0.8, arc(0.22)), (0.3, 0.5, arc(0.12)),
                                    (0.1, 0.3, grit(0.6, 3000, 11000))])
# Steam let off a pipe in a rush, and the boiler room's whistle blown by it: a chord of open pipes over the steam that
# sags as the pressure goes.
layered("steam_hiss", -16, lambda: [(0, 0.4, click(520)), (0.01, 1, swish(2.6, 1500, 12000, (0, 1, 0.9, 0.6, 0))),
                                    (0.02, 0.3, thud(70, 0.3))])


@sound(-12)
def steam_whistle():
    """A steam whistle: a chord of three open pipes over the rush of the steam, sagging as it dies."""
    tone = np.zeros(len(clock(2.8)))
    for pitch, gain in ((440, 1), (554, 0.7), (659, 0.55)):
        cycle = phase(curve(2.8, (pitch * 0.92, pitch, pitch, pitch * 0.99, pitch * 0.95)))
        tone += gain * sum(np.sin(k * cycle) / k ** 1.5 for k in (1, 2, 3))
    return mix((0, 0.5, fade(tone, 0.06, 0.6)), (0, 0.6, swish(2.9, 1800, 10000, (0, 1, 1, 0.8, 0))))


@sound(-17)
def power_on():
    """A contactor drops in and a generator winds up."""
    cycle = phase(curve(3.2, (12, 36, 47, 50, 50)))
    motor = sum(np.sin(k * cycle) / k ** 0.8 for k in (1, 2, 3, 4, 6, 12, 24))
    return mix((0, 1, impact(metal(140, 0.5), 1)), (0.05, 0.3, arc(0.35)), (0.1, 0.2, fade(motor, 0.9, 1.2)))


@sound(-20)
def water_draining():
    """A tank rushes away and ends in gulps."""
    gulps = scatter(4, 70, lambda: bubble(between(110, 420), between(0.1, 0.25)))
    return reverb(mix((0, 0.8, swish(5, 90, 1800, (0, 1, 0.9, 0.6, 0.3, 0))), (0.3, 0.5, splash(4)), (1.4, 0.8, gulps)),
                  1.4, 0.35)


# Weapons.
layered("taser_zap", -15, lambda: [(0, 0.8, burst(0.08, 300, 9000)), (0, 1, arc(0.8, 62)), (0, 0.5, arc(0.6, 171))])
layered("taser_empty", -27, lambda: [(0, 1, click(1300)), (0.06, 0.2, arc(0.06, 60))])
layered("trap_set", -22, lambda: [(0, 0.5, iron_creak(0.6, (25, 60, 150))), (0.6, 1, click(800)), (0.7, 0.5, click())])
layered("trap_snap", -13, lambda: [(0, 0.4, click()), (0.04, 1, metal(440, 0.5)), (0.04, 0.9, thud(95)),
                                   (0.08, 0.3, modes(170, BAR, 0.8)), (0.1, 0.25, jingle(0.4, 1300, 12))])


@sound(-24, loop=True)
def metal_detector():
    """A metal detector that has found something: a quick double pip over the whine of its coil."""
    whine = 0.08 * np.sin(TAU * 3200 * clock(0.8)) * (1 + 0.3 * np.sin(TAU * 2.5 * clock(0.8)))
    pips = mix((0, 1, beep(1320, 0.07, 0.1)), (0.12, 0.8, beep(1320, 0.07, 0.1)), loop=0.8)
    return pips + whine[:len(pips)]


@sound(-11)
def jump_scare():
    """A shrieking string cluster over a deep blow."""
    cluster = [(0, 0.4, bowed(number, 1.6, 4500, 0.008)) for number in (50, 63, 74, 80, 81, 86, 87, 92)]
    hiss = fade(noise(1.2, 1500, 7000), 0.004, 1.1)
    return reverb(mix(*cluster, (0, 1.4, thud(45, 1.6)), (0, 0.8, metal(130, 2)), (0, 0.4, hiss)), 2, 0.35)


# Interface.
add("objective_chime", -22, lambda: reverb(mix((0, 1, bell(69, 2)), (0.18, 1, bell(74, 2.5))), 2, 0.35))
add("hint_unlock", -23, lambda: reverb(mix(*[(0.09 * n, 1, bell(number, 1.5))
                                             for n, number in enumerate((74, 77, 81, 88))]), 1.5, 0.35))
layered("ui_click", -29, lambda: [(0, 1, wood(520, 0.07)), (0, 0.25, bell(81, 0.18))])
layered("ui_back", -30, lambda: [(0, 0.7, wood(420, 0.06)), (0.055, 1, wood(280, 0.1))])
add("ui_hover", -39, lambda: modes(900, TIMBER, 0.06, 1.5))

# The yard bell, struck by a pebble: a hard tick, then the bronze rings out across the yard.
add("bell_ring", -12, lambda: reverb(mix((0, 0.4, click(2400)), (0, 1, bell(62, 4)), (0, 0.5, bell(74, 3))), 2.5, 0.3))
# The catapult's band let go, and a pebble striking something other than the bell.
layered("catapult_shot", -24, lambda: [(0, 1, swish(0.18, 300, 2200, (0, 1, 0.4, 0))), (0, 0.5, thud(160, 0.06))])
# Two seized levers thrown back together by their springs: a wrong digit on the pump panel.
layered("lever_clank", -16, lambda: [(0, 1, metal(300, 0.5)), (0, 0.8, thud(80, 0.2)), (0.09, 0.7, metal(260, 0.4)),
                                     (0.1, 0.3, jingle(0.3, 1100, 8))])

# The bucket and the boiler's feed: a pail filled under a tap or dipped in a butt, its water poured down the feed
# funnel into the boiler, and the funnel's iron lid knocked up and let fall.
layered("bucket_fill", -22, lambda: [(0, 0.4, metal(640, 0.2)), (0.05, 1, splash(1.1)),
                                     (0.05, 0.5, swish(1.1, 500, 4000, (0, 1, 0.9, 0.7, 0)))])
layered("bucket_pour", -21, lambda: [(0, 0.6, swish(1.4, 250, 2500, (0, 0.8, 1, 0.7, 0))), (0.1, 0.8, splash(1.2)),
                                     (0.5, 0.6, scatter(0.9, 14, lambda: bubble(between(90, 240), 0.12)))])
layered("funnel_lid", -22, lambda: [(0, 0.5, iron_creak(0.25, (60, 160))), (0.9, 1, metal(520, 0.3)),
                                    (0.9, 0.4, click(900))])
# The boiler room's coal hopper: a lump rattling down its iron chute with a trickle of dust, and a thrown lump
# landing with a dull knock and a scatter of grit.
layered("coal_rattle", -19, lambda: [(0, 0.8, scatter(0.45, 9, lambda: metal(between(380, 620), 0.08))),
                                     (0.05, 0.6, grit(0.6, 700, 6000)), (0.42, 0.9, thud(120, 0.12))])
layered("coal_thud", -20, lambda: [(0, 1, thud(between(130, 160), 0.1)), (0, 0.7, grit(0.2, 900, 6000)),
                                   (0.08, 0.35, bounce(lambda: wood(between(500, 650), 0.04), 0.07, 3))])

# The culvert and the gallery's loose board.
layered("board_creak", -21, lambda: [(0, 1, wood_creak(0.55, (30, 85, 40))), (0.02, 0.35, thud(120, 0.12))],
        takes=2)
layered("grating_scrape", -19, lambda: [(0, 1, iron_creak(1.1, (20, 70, 45, 25))),
                                        (0, 0.5, grit(1.1, 700, 5000)), (1.05, 0.6, metal(300, 0.4))])
layered("culvert_splash", -18, lambda: [(0, 1, splash(0.9)), (0, 0.6, thud(85, 0.2)), (0.25, 0.5, splash(0.6))])


@sound(-24)
def culvert_crawl():
    """Knees and hands through a hand's depth of water down a brick pipe, drips falling all along it."""
    shuffles = mix(*[(at, between(0.6, 1), mix((0, 1, splash(0.45)), (0.05, 0.5, swish(0.5, 250, 2600))))
                     for at in np.arange(0.2, 5.4, 0.62) + between(-0.08, 0.08, 9)])
    drips = mix(*[(at, between(0.3, 1), bubble(between(700, 1800), between(0.05, 0.1))) for at in between(0, 5.8, 22)])
    return fade(reverb(mix((0, 1, shuffles), (0, 0.7, drips)), 2.2, 0.55), 0.05, 1.2)

# The engineer's things: a laundry cock's brass plug turning stiffly, the laundry main groaning when they are turned
# wrong, the water meter's wheels running up, his coat's pockets searched and the rat that lives in one.
layered("cock_turn", -23, lambda: [(0, 0.8, iron_creak(0.35, (50, 210, 120))), (0.33, 0.7, click(1100)),
                                   (0.34, 0.4, metal(760, 0.2))])
layered("pipe_groan", -15, lambda: [(0, 1, reverb(iron_creak(2.4, (9, 16, 24, 14, 20, 8)), 1.6, 0.5)),
                                    (0.05, 0.7, thud(48, 1.1)), (1.1, 0.5, metal(92, 1.4)), (2.1, 0.4, thud(60, 0.5))])
layered("meter_wheels", -24, lambda: [*[(0.05 * n, between(0.4, 0.7), click(between(1800, 2600))) for n in range(22)],
                                      (1.15, 0.7, metal(980, 0.25))])
layered("rummage", -27, lambda: [(0, 1, swish(0.5, 300, 2500)), (0.25, 0.7, grit(0.4, 800, 5000)),
                                 (0.55, 0.6, swish(0.4, 250, 2000))])
layered("rat_shriek", -13, lambda: [(0, 1, beep(2900, 0.18, 0.5)), (0.21, 0.9, beep(3500, 0.11, 0.5)),
                                    (0.34, 1, beep(3150, 0.3, 0.5)), (0.7, 0.6, beep(3700, 0.09, 0.5)),
                                    (0, 0.6, scatter(1.1, 18, lambda: click(between(2500, 4200)))),
                                    (0.1, 0.5, grit(0.9, 2000, 9000))])
# The upper floor: the speaking tube's lid and its call whistle, the gramophone's needle set down on its record, and
# the linen room's leaking pipe.
layered("tube_whistle", -20, lambda: [(0, 1, beep(1480, 0.55, 0.08) * curve(0.55, (0, 1, 0.9, 0.8, 0))),
                                      (0, 0.5, swish(0.6, 1200, 5000))])
layered("gramophone_needle", -28, lambda: [(0, 0.6, click(2400)), (0.02, 0.8, grit(0.4, 1500, 8000))])
layered("tube_lid", -22, lambda: [(0, 0.8, iron_creak(0.5, (60, 420, 520, 300))), (0.46, 0.7, metal(880, 0.2))])
layered("pipe_drip", -30, lambda: [(0, 1, reverb(bubble(between(900, 1300), 0.09), 0.5, 0.3)),
                                   (0.21, 0.6, bubble(between(700, 1100), 0.08)),
                                   (0.5, 0.4, bubble(between(1000, 1400), 0.07))])

# The Filter House: the engineer's lift running its cage down the shaft, the trolley console's keys, its buzzer when
# full and its chime, the tub's hand bell, and a brass ball dropping into its cup.
@sound(-16)
def lift_rumble():
    """A cage lift: the contactor, the motor's hum winding up and down, the cage's rollers knocking in the guides."""
    cycle = phase(curve(3.4, (20, 38, 42, 42, 30)))
    motor = sum(np.sin(k * cycle) / k ** 0.9 for k in (1, 2, 3, 5, 8))
    knocks = mix(*[(0.35 * n + between(0, 0.05), between(0.3, 0.6), metal(between(150, 210), 0.2)) for n in range(9)])
    return mix((0, 1, impact(metal(160, 0.4), 0.8)), (0.05, 0.35, fade(motor, 0.6, 0.9)), (0.2, 0.5, knocks),
               (0.1, 0.3, iron_creak(3.2, (20, 35, 28, 40, 22))), (3.2, 0.8, thud(70, 0.3)))
layered("console_buzz", -18, lambda: [(0, 1, arc(0.55, 110)), (0, 0.4, beep(220, 0.55, 0.9))])
layered("console_chime", -22, lambda: [(0, 1, bell(81, 0.8)), (0.12, 0.8, bell(86, 1))])
layered("console_key", -25, lambda: [(0, 0.8, click(900)), (0.02, 0.4, metal(1200, 0.05))])
layered("trolley_bell", -12, lambda: [*[(0.28 * n, between(0.7, 1), bell(88, 0.9)) for n in range(4)],
                                      (0, 0.5, jingle(1.2, 2200, 10))])
layered("brass_ball", -22, lambda: [(0, 0.6, metal(1900, 0.08)), (0.08, 1, bounce(lambda: metal(2300, 0.06), 0.07, 4)),
                                    (0.35, 0.5, grit(0.2, 2500, 8000))])
