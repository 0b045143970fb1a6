#!/usr/bin/env python3
"""Writes scripts/level6.script and scripts/level7.script: each henna level played by touch
from the level selection through both trays, a design, the henna tray, a second design and
the henna tray again, to the next button. Run it again after the scene's layout changes."""

import os

HERE = os.path.dirname(os.path.abspath(__file__))

# The tray homes of the nine tool uses (the same in both scenes).
TOOLS = [(164.86, 109.77), (388.1, 96.72), (631.81, 105.16), (180.22, 123.59), (390.14, 95.95),
         (629.76, 103.63), (165.89, 102.86), (387.07, 95.18), (634.88, 101.33)]
KIND = ["soap", "shower", "towel", "cream", "shower", "towel", "cone", "shower", "dryer"]
# Where the finger goes, from a point, so that the tool's working area lies on it.
OFFSET = {"shower": (90, 20), "towel": (10, 10), "cream": (45, -87), "cone": (20, 0)}

HAND = [(198.66, 356.94), (169.98, 435.24), (146.43, 513.54), (236.54, 490.51), (210.94, 566.5),
        (285.7, 559.59), (231.42, 407.6), (126.98, 594.9), (207.87, 624.84), (573.44, 355.41),
        (543.74, 426.03), (512, 505.09), (484.35, 568.04), (600.06, 449.82), (618.49, 535.8),
        (634.88, 594.9), (548.86, 602.58), (569.34, 743.82), (564.22, 681.64), (650.24, 753.8),
        (630.78, 697.76), (690.18, 670.9), (71.68, 654.78), (108.54, 753.03), (149.5, 697),
        (178.18, 779.9), (230.4, 756.1), (230.4, 702.37), (293.89, 634.82), (466.94, 614.86),
        (574.46, 796.02)]
FOOT = [(180.22, 857.43), (238.59, 865.87), (260.1, 805.23), (176.13, 771.45), (190.46, 706.21),
        (286.72, 743.82), (277.5, 667.83), (284.67, 599.51), (293.89, 523.51), (171.01, 627.14),
        (150.53, 558.82), (136.19, 488.97), (220.16, 607.18), (212.99, 525.82), (204.8, 449.82),
        (275.46, 434.47), (312.32, 444.45), (117.76, 404.53), (163.84, 363.08), (232.45, 343.12),
        (314.37, 358.48), (305.15, 300.91), (231.42, 315.49), (277.5, 862.03), (493.57, 861.27),
        (562.18, 855.89), (590.85, 839.77), (496.64, 788.34), (584.7, 761.48), (486.4, 730),
        (557.06, 690.85), (586.75, 673.97), (474.11, 663.99), (473.09, 587.23), (548.86, 592.6),
        (610.3, 591.06), (465.92, 515.07), (557.06, 515.07), (628.74, 515.84), (633.86, 460.57),
        (529.41, 443.68), (459.78, 445.22), (454.66, 391.48), (460.8, 306.28), (539.65, 387.65),
        (522.24, 316.26), (613.38, 389.95), (579.58, 347.73), (632.83, 417.58)]

# Thumbnail n's centre once the strip has scrolled to its left end (130-point thumbnails).
def thumb(n):
    return (3.07 + 70 + 150 * (n - 1), 66.78 + (131 - 165) + 100)


def f(v):
    return f"{v:.1f}".rstrip("0").rstrip(".")


class Script:
    def __init__(self):
        self.lines = []

    def add(self, line):
        self.lines.append(line)

    def wait(self, s):
        self.add(f"wait {s}")

    def tap(self, p):
        self.add(f"tap {f(p[0])} {f(p[1])}")

    def use(self, k, points, rounds):
        """Tool k picked up and led over every point in small steps, `rounds` times."""
        home = TOOLS[k - 1]
        dx, dy = OFFSET.get(KIND[k - 1], (0, 0))
        self.add(f"# tool {k}: {KIND[k - 1]}")
        self.add(f"down {f(home[0])} {f(home[1])}")
        at = home
        for _ in range(rounds):
            for (px, py) in points:
                to = (px + dx, py + dy)
                dist = ((to[0] - at[0]) ** 2 + (to[1] - at[1]) ** 2) ** 0.5
                steps = max(1, int(dist / 12))
                for s in range(1, steps + 1):
                    t = s / steps
                    self.add(f"move {f(at[0] + (to[0] - at[0]) * t)} {f(at[1] + (to[1] - at[1]) * t)}")
                at = (to[0] + 2, to[1] + 2)
                self.add(f"move {f(at[0])} {f(at[1])}")
        self.add(f"up {f(home[0])} {f(home[1])}")
        # Flight home and the step that follows.
        self.wait(0.6)

    def henna(self, points, rounds, name, design):
        self.use(7, points, rounds)
        self.screenshot(f"{name}_green_{design}.png")
        self.use(8, points, rounds)
        self.screenshot(f"{name}_red_{design}.png")
        self.use(9, points, rounds)
        # The level completes 1 s after the dryer; the strip is back up by then.
        self.wait(1.6)

    def screenshot(self, name):
        self.add(f"screenshot {name}")


def to_level(s, level, locked):
    s.add("# Launch: the start-up animation, the main menu's play button, the level selection.")
    s.wait(4.6)
    s.tap((384, 150))
    s.wait(4.4)
    s.add(f"# Step the level card on to level {level}.")
    for _ in range(level - 1):
        s.tap((700, 512))
        s.wait(1.5)
    if locked:
        s.add("# Locked: its reward popup, yes, the simulated video to the end, then the open card.")
        s.tap((384, 512))
        s.wait(0.9)
        s.screenshot(f"level{level}_locked.png")
        s.tap((258, 366))
        s.wait(8)
    s.tap((384, 512))
    # Loading screen (page 0.7 s, 1.0 s), the page back into the scene, the washing tray.
    s.wait(4.6)


def write(level, points, name):
    s = Script()
    s.add(f"# Level {level}, {'hand' if level == 6 else 'leg'} mehndi, played by touch from the level selection to")
    s.add("# the next button: both trays, a design, the henna tray, a second design and the henna tray")
    s.add(f"# again. Written by scripts/gen_mehndi_scripts.py.")
    to_level(s, level, locked=level == 6)
    s.screenshot(f"{name}_start.png")
    for k in range(1, 7):
        s.use(k, points, 2 if k <= 3 else 1)
        if k in (3, 6):
            # The next tray comes 1.3 s after a towel and pops in; the strip scrolls for 1 s.
            s.wait(2.2)
    s.screenshot(f"{name}_strip.png")
    first, second = (4, 2) if level == 6 else (4, 7)
    if level == 6:
        s.add(f"# Design {first} is locked: its popup, yes, the video, then a second tap chooses it.")
        s.tap(thumb(first))
        s.wait(0.9)
        s.screenshot(f"{name}_design_popup.png")
        s.tap((258, 366))
        s.wait(8)
    s.tap(thumb(first))
    s.wait(2.0)
    s.henna(points, 1, name, first)
    s.screenshot(f"{name}_complete.png")
    s.add(f"# Choose again: design {second} and the henna tray once more.")
    s.tap(thumb(second))
    s.wait(2.0)
    s.henna(points, 1, name, second)
    s.screenshot(f"{name}_complete_again.png")
    s.add("# The pulsing next button.")
    s.tap((700, 1000))
    s.wait(3.5)
    s.screenshot(f"{name}_next.png")
    with open(os.path.join(HERE, f"level{level}.script"), "w") as out:
        out.write("\n".join(s.lines) + "\n")


write(6, HAND, "level6")
write(7, FOOT, "level7")
