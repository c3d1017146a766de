"""The pumping plant, its pipework and its controls."""
import numpy as np

from .mesh import arc, ball, boss, box, card, cylinder, disc, hull, lathe, prop, ring, rod, slab, stud, tube
from .items import figure
from .parts import around, corners, flange, frame, gauge, gear, handwheel, rivets, span


@prop
def boiler(m):
    """Firebox glow at (0, 0.85, 2.2); the flue rises to y 4."""
    m.add("brick", span(1.15, (0, .75), (-2, 1.7)).coursed())
    shell = lathe([(0, -2), (.7, -1.95), (1.05, -1.75), (1.05, 1.85), (1, 1.9), (0, 1.9)], 18, 35)
    m.add("iron", shell.turn(x=90).at(y=1.3), around(stud(.03).at(.95), 22).at(0, 1.3, 1.9),
          lathe([(.36, 2.2), (.33, 2.65), (.22, 2.8), (0, 2.85)]).at(z=.5), span(.55, (0, .4), (1.7, 1.88)),
          *(box(.04, .4, .03).at(x, .85, 1.98) for x in np.linspace(-.24, .24, 5)))
    m.add("rust", *(lathe([(1.05, 0), (1.075, .01), (1.075, .11), (1.05, .12)], 18).turn(x=90).at(0, 1.3, z)
                    for z in (-1.3, -.3, .8, 1.65)), frame(.84, .58, .1, .12, .015).at(0, .85, 1.94),
          lathe([(.4, 2.2), (.3, 2.5), (.3, 4)]).at(z=-1.2), handwheel(.14).at(.6, 1.5, 2.02),
          boss(.03, .12, 6).at(.6, 1.5, 1.9), tube([(-.6, 1.75, 1.88), (-.6, 1.7, 1.98), (-.6, 1.25, 1.98),
                                                    (-.6, 1.2, 1.88)], .025))
    m.add("fire", card(.66, .4).at(0, .85, 1.92))
    gauge(m, .16, 0, 1.85, 1.9, "rust")
    m.add("copper", box(.44, .16, .02, .006).at(0, 1.39, 1.905))


@prop
def beam_engine(m):
    """Beam along X. The flywheel goes at (1.3, 1.4, 0.75) and spins about Z."""
    m.add("stone", span(2.2, (0, .3), .55, .03))
    column = lathe([(.28, .3), (.28, .42), (.19, .52), (.14, 2.4), (.2, 2.46), (.16, 2.52), (.27, 2.68), (0, 2.68)])
    steam = lathe([(.5, .3), (.5, .42), (.42, .46), (.42, 1.65), (.5, 1.68), (.5, 1.78), (.12, 1.86), (0, 1.86)], 12)
    beam = slab([(-1.65, -.09), (0, -.27), (1.65, -.09), (1.65, .09), (0, .27), (-1.65, .09)], .13)
    pins = boss(.2, .4).at(z=-.2) + boss(.12, .24, 8).at(1.6, 0, -.12).mirrored()
    rib = tube([(-1.6, .1, 0), (0, .28, 0), (1.6, .1, 0)], .1, 4)
    m.add("green", column, steam.at(-1.6), (beam + rib).turn(z=-8).at(y=2.95),
          slab([(.85, .3), (1.75, .3), (1.42, 1.52), (1.18, 1.52)], .16).at(z=.42),
          lathe([(.22, .3), (.2, .95), (.26, 1), (0, 1.06)], 8).at(-.7))
    m.add("brass", pins.turn(z=-8).at(y=2.95), rod((-1.6, 1.8, 0), (-1.59, 3.15, 0), .045),
          rod((-.7, 1, 0), (-.7, 3, 0), .03), tube([(1.59, 2.72, 0), (1.62, 2, 0), (1.65, 1.2, 0)], (.045, .075, .045)),
          boss(.08, .65, 8).at(1.3, 1.4, .1), rod((1.3, 1.4, .13), (1.68, 1.18, .08), .08),
          *(lathe([(.435, y), (.435, y + .06)], 12).at(-1.6) for y in (.7, 1.35)), cylinder(.02, 1.3, 5).at(.6, .3),
          (rod((0, 1.6, 0), (.18, 1.3, 0), .01, 4) + ball(.06, 6).at(.18, 1.3)).mirrored().at(.6))


@prop
def flywheel(m):
    """Origin at the axle, which lies along Z."""
    rim = lathe([(1.15, -.09), (1.35, -.09), (1.35, .09), (1.15, .09), (1.15, -.09)], 28)
    m.add("iron", rim.turn(x=90), boss(.22, .26).at(z=-.13))
    m.add("red", around(tube([(.15, 0, 0), (1.18, 0, 0)], (.08, .05)), 8))


@prop
def water_tank(m):
    profile = [(0, .4), (.9, .4), (.9, 2.2), (.94, 2.2), (.94, 2.26), (.25, 2.42), (.25, 2.5), (0, 2.5)]
    m.add("green", lathe(profile, 16))
    for y in (.45, 1.05, 1.65):
        m.add("rust", lathe([(.915, y), (.915, y + .1)], 16),
              around(stud(.026).at(0, y + .05, .897), 16, "y"))
    m.add("rust", corners(span(.07, (0, .42), .07), .55, .55), boss(.015, .15, 5).at(0, .6, 1),
          tube([(0, .75, .85), (0, .75, 1), (0, .68, 1.06), (0, 0, 1.06)], .06, 8), handwheel(.12).at(0, .6, 1.16))
    gauge(m, .12, 0, 1.42, .89, "rust")


@prop
def pipe_straight(m):
    """Origin on the axis, midway; runs from x -1 to 1, radius 0.12."""
    m.add("green", rod((-.99, 0, 0), (.99, 0, 0), .12, 10))
    m.add("rust", flange(.18).turn(z=90).at(1).mirrored())


@prop
def pipe_elbow(m):
    """Origin where the two axes cross; its ends are at (-0.4, 0, 0) and (0, 0.4, 0)."""
    m.add("green", tube([(-.39, 0, 0), *(arc(.3, -90, 0) + (-.3, .3, 0)), (0, .39, 0)], .12, 10))
    m.add("rust", flange(.18).turn(z=-90).at(-.4), flange(.18).turn(z=180).at(y=.4))


@prop
def valve_stand(m):
    """valve_wheel goes on the bare spindle at (0, 1.05, 0.34) and turns about Z."""
    m.add("green", flange(.22), lathe([(.11, 0), (.1, .85), (.15, .87), (.15, .9), (.1, .92)]), ball(.17).at(y=1.05),
          lathe([(.1, .1), (.1, .19), (.13, .19), (.13, .22), (.05, .25), (0, .25)]).turn(x=90).at(y=1.05))
    m.add("brass", boss(.022, .14, 4).at(0, 1.05, .24), cylinder(.015, .12, 5).at(y=1.2))
    gauge(m, .06, 0, 1.37, -.025)


@prop
def gauge_panel(m):
    """Wall, origin at the centre of the board."""
    m.add("dark_wood", span(.6, .33, (0, .04), .014))
    for x, radius in ((-.38, .11), (0, .17), (.38, .11)):
        gauge(m, radius, x, .06, .04)
        m.add("brass", tube([(x, -.05, .06), (x, -.45, .06), (x, -.52, 0)], .012), box(.08, .025, .05).at(x, -.24, .07))


@prop
def switchboard(m):
    """Stands on the floor, its back at z -0.15."""
    m.add("iron", frame(1.5, 2, .07, .3, .01).at(y=1), span(.68, (.07, .6), .12))
    m.add("black", span(.68, (.6, 1.93), .1))
    m.add("danger", card(.3, .3).at(0, .35, .124))
    for i, x in enumerate((-.42, 0, .42)):
        gauge(m, .11, x, 1.66, .1)
        blade = box(.012, .24, .02).at(.04, .12).mirrored() + box(.11, .02, .025).at(y=.24)
        tilt = (20, 150, 35)[i]
        m.add("ivory", box(.2, .42, .02).at(x, 1.15, .11), *(cylinder(.025, .13, 6).at(x + d, .7, .125)
                                                             for d in (-.06, .06)))
        m.add("copper", blade.turn(x=tilt).at(x, 1.12, .13), box(.12, .04, .04).at(x, 1.12, .13))
        m.add("crimson", cylinder(.017, .11, 6).at(y=.24).turn(x=tilt).at(x, 1.12, .13))


@prop
def fuse_box(m):
    """Wall, origin at its centre. The missing fuse goes upright at (0, 0, 0.07)."""
    m.add("green", frame(.44, .5, .025, .13, .005).at(z=.065), cylinder(.02, .6, 6).at(0, .25, .04))
    m.add("black", span(.2, .23, (0, .035)))
    m.add("danger", card(.11, .11).at(0, .16, .038))
    for x in (-.12, 0, .12):
        m.add("brass", *(box(.06, .022, .045).at(x, y, .055) for y in (-.052, .052)))
        m.add("copper", box(.008, .16, .008).at(x, -.14, .04))
    m.add("ivory", cylinder(.022, .12, 8).at(.12, -.06, .07).mirrored())


@prop
def lever_base(m):
    """Wall, origin at its centre. lever_handle goes at (0, 0, 0.07)."""
    m.add("green", span(.11, .2, (0, .03), .01))
    m.add("iron", cylinder(.09, .018, 12).turn(z=-90).at(.022, 0, .045).mirrored().scale(z=.7).at(z=.035),
          rivets((.08, -.17, .03), (.08, .17, .03), 2).mirrored())


@prop
def lever_handle(m):
    """Origin at the pivot, pointing up. Turn about X from 30 (off) to 150 (on)."""
    m.add("steel", span(.012, (0, .28), .016), rod((-.05, 0, 0), (.05, 0, 0), .02))
    m.add("red", lathe([(0, .26), (.018, .26), (.028, .36), (.02, .39), (0, .395)], 8))


@prop
def gate_winch(m):
    """The drum lies along Z. The crank's socket is at (0, 0.95, 0.42); the crank turns about Z."""
    cheek = slab([(-.42, .06), (.42, .06), (.1, 1.05), (-.1, 1.05)], .05)
    m.add("green", cheek.at(z=.26), cheek.at(z=-.26), span(.46, (0, .07), .36, .015))
    m.add("rust", gear(.28, 16, .04).at(0, .56, .3), gear(.085, 8, .05).at(0, .95, .3),
          boss(.025, .72, 6).at(0, .95, -.3), boss(.06, .08, 6).at(0, .56, .32))
    m.add("iron", *(ring(.24, .04, 10, 4).at(0, .56, z) for z in np.linspace(-.19, .19, 6)),
          rod((-.26, .56, 0), (-.3, .05, 0), .025))


@prop
def keypad(m):
    """Wall, origin at its centre."""
    m.add("brass", span(.1, .15, (0, .05), .012), frame(.17, .05, .008, .012).at(0, .105, .053))
    m.add("keys", card(.15, .19).at(0, -.03, .052))
    m.add("lens", card(.155, .036).at(0, .105, .052))


@prop
def wheelbarrow(m):
    """The wheel is at +Z."""
    tray = lathe([(0, .34), (.3, .34), (.46, .62), (.48, .62)], 4, 30).scale(z=1.35)
    m.add("rust", tray.two_sided())
    m.add("wood", tube([(.07, .21, .62), (.2, .31, -.1), (.29, .56, -.9)], .025, 4).mirrored(),
          hull([(x, y, z) for x in (.2, .24) for y, z in ((0, -.36), (0, -.32), (.38, -.36), (.36, -.28))]).mirrored())
    wheel = ring(.19, .022, 14, 4) + around(rod((0, 0, 0), (.19, 0, 0), .009, 4), 8) + boss(.03, .16, 6).at(z=-.08)
    m.add("iron", wheel.turn(y=90).at(0, .21, .6))


@prop
def chest_planks(m):
    """Three boards nailed across the top of a 0.8 m crate; origin at the middle of the crate's rim."""
    for x, tilt in ((-.26, 3), (0, -2), (.27, 4)):
        m.add("wood", box(.2, .025, .9, .005).turn(y=tilt).at(x, .012))
        m.add("iron", rivets((0, .026, -.4), (0, .026, .4), 2, .01).turn(y=tilt).at(x))


@prop
def steam_whistle(m):
    """Origin at the foot of its stem, which stands up out of a pipe; the bell's mouth is at y 0.2."""
    m.add("brass", cylinder(.014, .08, 8), lathe([(.03, .08), (.035, .2), (.03, .36), (.012, .38), (0, .39)], 12))
    m.add("steel", lathe([(.032, .2), (.038, .2), (.038, .215), (.032, .215)], 12), flange(.04))


@prop
def steam_cock(m):
    """Wall, origin at the spindle on the pipe's face: a brass plug cock whose tee handle turns about Z, pointing up."""
    m.add("brass", lathe([(.035, 0), (.03, .06), (0, .07)], 10).turn(x=90), rod((0, 0, .07), (0, 0, .1), .008))
    m.add("black", box(.03, .16, .02, .004).at(0, .06, .105))


@prop
def panel_lamp(m):
    """Wall, origin at its centre. A pump lamp, dark; panel_lamp_lit is the same lamp alight."""
    m.add("brass", boss(.035, .02, 10))
    m.add("crimson", lathe([(.022, .02), (.024, .04), (.015, .055), (0, .058)], 8).turn(x=90))


@prop
def panel_lamp_lit(m):
    """Wall, origin at its centre. The pump lamp alight: it glows but lights nothing."""
    m.add("brass", boss(.035, .02, 10))
    m.add("lamp", lathe([(.022, .02), (.024, .04), (.015, .055), (0, .058)], 8).turn(x=90))


@prop
def yard_bell(m):
    """Wall, origin on the wall plane at the bracket's root. The bell hangs from its tip, its mouth 0.28 below the
    root and 0.32 out."""
    m.add("iron", span(.04, (-.12, .12), (0, .02)), rod((0, 0, .02), (0, 0, .34), .014),
          rod((0, -.1, .02), (0, 0, .25), .01))
    m.add("brass", lathe([(0, -.02), (.04, -.03), (.07, -.12), (.11, -.26), (.12, -.28), (0, -.27)], 14)
          .at(0, 0, .32), ring(.02, .006, 8, 4).turn(y=90).at(0, -.01, .32))


@prop
def coal_hopper(m):
    """An iron bunker on four legs, open at the top, its rim at y 1.3: its floor inside is at y 0.83, from x -0.42
    to 0.42 and z -0.32 to 0.32. hopper_chute goes at (0, 0.86, 0.34), under the slot in its front."""
    m.add("iron", corners(span(.03, (0, .82), .03), .42, .32), span(.45, (.8, .83), .35),
          span(.45, (.83, 1.3), (-.35, -.32)), span(.45, (.96, 1.3), (.32, .35)), span(.45, (.83, .9), (.32, .35)),
          span((-.45, -.42), (.83, 1.3), .35), span((.42, .45), (.83, 1.3), .35))
    bands = [(y, y + .035) for y in (.98, 1.26)]
    m.add("rust", *(span(.46, y, (z, z + .015)) for y in bands for z in (-.365, .35)),
          *(span((x, x + .015), y, .36) for y in bands for x in (-.465, .45)),
          *(stud(.012).at(x, 1.12, .35) for x in (-.3, -.1, .1, .3)))


@prop
def hopper_chute(m):
    """Origin at its top, where it meets the hopper's slot; the trough falls to +Z and its mouth is at
    (0, -0.33, 0.4)."""
    trough = span(.12, (-.015, 0), (0, .52)) + span((-.13, -.11), (0, .09), (0, .52)) + span((.11, .13), (0, .09), (0, .52))
    m.add("iron", trough.turn(x=40))
    m.add("rust", span(.14, (-.02, .1), (-.02, .03)))


@prop
def feed_funnel(m):
    """A stand pipe that feeds the boiler: its foot on the floor, a branch into the boiler's side along -Z from
    y 0.8, and a funnel whose mouth, 0.17 in radius, is at y 1.16. funnel_lid hinges at (0, 1.17, -0.18)."""
    m.add("green", rod((0, 0, 0), (0, .95, 0), .04, 8), tube([(0, .8, 0), (0, .8, -.36)], .035, 8))
    m.add("iron", lathe([(.04, .95), (.06, .98), (.16, 1.13), (.17, 1.16), (.15, 1.16), (.05, 1.0)], 12),
          lathe([(.09, 0), (.09, .04), (.05, .06)], 8), flange(.07).turn(x=90).at(0, .8, -.33))


@prop
def funnel_lid(m):
    """Hinge, lying flat: origin at the hinge on its back edge, the lid over +Z; a negative turn about X lifts it."""
    m.add("iron", lathe([(0, 0), (.18, 0), (.18, .012), (.05, .03), (0, .035)], 12).at(z=.18),
          boss(.012, .06, 6).turn(y=90).at(-.03, .01, 0))
    m.add("brass", ball(.015, 6).at(0, .04, .3))


# The laundry main under the linen room's sink: four brass cocks on one pipe, each with a handle of its own shape, so
# that the duty board's drawings tell them apart. Every handle is painted alike, so that one material shows them lit.
LAUNDRY_COCKS = (-.36, -.12, .12, .36)


@prop
def laundry_main(m):
    """Wall, origin on the wall at the pipe's middle: a pipe 1 m long along X, 0.12 out, with four cock bodies facing
    +Z at x -0.36, -0.12, 0.12 and 0.36; their spindles end at z 0.2, where the handles go."""
    m.add("iron", rod((-.5, 0, .12), (.5, 0, .12), .03, 8), *(boss(.045, .02, 8).at(x, 0, 0) for x in (-.46, .46)),
          *(span((x - .012, x + .012), (-.045, .045), (0, .12)) for x in (-.46, .46)))
    for x in LAUNDRY_COCKS:
        m.add("brass", lathe([(.034, 0), (.03, .05), (.014, .07), (0, .07)], 10).turn(x=90).at(x, 0, .13),
              rod((x, 0, .19), (x, 0, .205), .007))


def handle(m, shape):
    m.add("red", *shape)


@prop
def cock_tee(m):
    """Wall, origin at the spindle: a tee handle across X, turning about Z."""
    handle(m, [box(.14, .022, .016, .004).at(0, .03, .01), box(.02, .05, .016).at(0, .005, .01)])


@prop
def cock_lever(m):
    """Wall, origin at the spindle: a lever handle out to the upper right, turning about Z."""
    handle(m, [box(.026, .13, .014, .004).turn(z=-40).at(.04, .05, .01), ball(.016).at(.082, .1, .01),
               boss(.02, .02, 8)])


@prop
def cock_wheel(m):
    """Wall, origin at the spindle: a small handwheel, turning about Z."""
    handle(m, [handwheel(.06).at(z=.012)])


@prop
def cock_key(m):
    """Wall, origin at the spindle: a square key head, turning about Z."""
    handle(m, [box(.07, .08, .014, .006).at(0, .03, .01), box(.026, .026, .022).at(0, .03, .012)])


@prop
def water_meter(m):
    """Wall, origin on the wall at its centre: an iron meter 0.34 across, its face 0.12 out behind a dark window with
    seven number wheels; the wheels' figures (meter_digit_0 to meter_digit_9) go at x -0.099 to 0.099 in steps of
    0.033, at (x, 0.02, 0.126)."""
    m.add("iron", lathe([(0, 0), (.17, 0), (.17, .1), (.16, .11), (0, .11)], 16).turn(x=90),
          rod((-.3, -.1, .05), (-.17, -.1, .05), .03, 8), rod((.17, -.1, .05), (.3, -.1, .05), .03, 8))
    m.add("brass", ring(.15, .01, 20).at(z=.112))
    m.add("ivory", disc(.145, 20).at(z=.111))
    m.add("black", span(.124, (-.012, .052), (.111, .118)))
    for i in range(7):
        m.add("black", cylinder(.024, .03, 10).turn(z=90).at(-.099 + .033 * i + .015, .02, .1))


def meter_digit(digit):
    def build(m):
        figure(m, "ivory", str(digit), .034, .0022)
    build.__name__ = f"meter_digit_{digit}"
    build.__doc__ = f"Wall, origin at its centre: the figure {digit} of a meter's number wheel, 0.034 high."
    return build


for _digit in range(10):
    prop(meter_digit(_digit))
@prop
def speaking_tube(m):
    """Wall. A brass mouthpiece on the end of a speaking tube that comes out of the wall above it; its mouth, 0.06
    across, faces +Z at (0, 0, 0.12). speaking_tube_lid hinges at (0, 0.045, 0.125)."""
    m.add("brass", lathe([(.03, 0), (.032, .04), (.05, .09), (.052, .11), (.046, .12)], 14).turn(x=90),
          ring(.05, .006, 14, 4).at(z=.11), boss(.06, .02, 14))
    m.add("brass", tube([(0, 0, .02), (0, .03, .03), (0, .35, .03), (0, .5, .0)], .022, 8))
    m.add("black", disc(.044, 14).at(z=.1))


@prop
def speaking_tube_lid(m):
    """Hinge, hanging: origin at its hinge over the mouthpiece, the round lid hanging down over -Y and facing +Z; a
    negative turn about X lifts it."""
    m.add("brass", lathe([(0, 0), (.054, 0), (.056, .008), (.05, .012), (0, .014)], 14).turn(x=90).at(0, -.045),
          box(.02, .02, .012).at(0, -.005), ball(.01, 6).at(0, -.1, .01))


@prop
def leaking_pipe(m):
    """Origin on the axis, midway; runs from x -1 to 1 as pipe_straight does, with a rusted collar at its middle whose
    drip falls from (0, -0.14, 0)."""
    m.add("green", rod((-.99, 0, 0), (-.08, 0, 0), .12, 10), rod((.08, 0, 0), (.99, 0, 0), .12, 10))
    m.add("rust", flange(.18).turn(z=90).at(1).mirrored(), boss(.15, .16, 12).turn(y=90).at(-.08),
          lathe([(.01, -.15), (.03, -.13), (.0, -.11)], 6).at(0, 0, 0))
    m.add("water", ball(.012, 6).scale(1, 1.4, 1).at(0, -.145, 0))


# The Filter House.
@prop
def lift_gate(m):
    """Wall, origin at the bottom centre of the 1.3 x 2.3 opening of the engineer's lift: a folding cage gate of flat
    bars with their lattice, in its frame, 0.1 deep."""
    m.add("iron", frame(1.44, 2.42, .07, .1).at(0, 1.21, .05), span(.72, (2.3, 2.42), (0, .1)))
    m.add("green", *(span((x - .012, x + .012), (.06, 2.28), (.04, .06)) for x in np.linspace(-.6, .6, 9)))
    lattice = [rod((x0, y, .07), (x0 + .15, y + .3, .07), .008, 4) for x0 in np.linspace(-.6, .45, 8)
               for y in np.arange(.1, 2.0, .6)]
    m.add("rust", *lattice, span(.66, (1.05, 1.1), (.03, .08)))


@prop
def lift_panel(m):
    """Wall, origin at its centre: the lift's call panel, a plate with a stop dial over a brass call button."""
    m.add("green", span(.13, .2, (0, .04), .008))
    m.add("details", lathe([(0, .041), (.06, .041), (.065, .045), (0, .045)], 14).turn(x=90).at(0, .07))
    m.add("brass", ring(.066, .008, 14, 4).at(0, .07, .044), cylinder(.03, .03, 10).turn(x=90).at(0, -.09, .05),
          rivets((.1, -.17, .042), (.1, .17, .042), 2).mirrored())
    m.add("red", cylinder(.022, .02, 10).turn(x=90).at(0, -.09, .07))


@prop
def coal_tub(m):
    """A sludge trolley: an iron tub 0.6 x 0.8 on four small wheels, its rim at y 0.7, a hand bell on a bracket over its
    front (+Z)."""
    tub = lathe([(0, .16), (.26, .16), (.33, .7), (.35, .7)], 4, 30).turn(y=45).scale(x=.95, z=1.25)
    m.add("rust", tub.two_sided(), span(.36, (.66, .7), (.44, .48)), span(.36, (.66, .7), (-.48, -.44)))
    wheel = ring(.07, .015, 10, 4) + boss(.02, .06, 6).at(z=-.03)
    m.add("iron", *(wheel.turn(y=90).at(x, .08, z) for x in (-.27, .27) for z in (-.3, .3)),
          rod((-.3, .08, .3), (.3, .08, .3), .012), rod((-.3, .08, -.3), (.3, .08, -.3), .012),
          rod((0, .7, .46), (0, .95, .46), .012), rod((0, .95, .46), (0, .95, .56), .01))
    m.add("brass", lathe([(0, 0), (.025, -.01), (.045, -.06), (.06, -.12), (0, -.11)], 12).at(0, .95, .56))


@prop
def brass_ball(m):
    """Item. A brass ball 4 cm across."""
    m.add("brass", ball(.02, 10))
