#!/usr/bin/env python3
"""Draws the info box emblem as ASCII art (emblem.txt): a dark blue plaque with a waveform that
turns from a sine into a square wave, the letters "KX" and a two-octave keyboard.

One character per pixel, 240 columns by 164 lines, the top line first. The characters stand for
indices of the 16-colour palette (see LEGEND); "." is transparent. gen_emblem.py turns the file
into the run table. Run: python3 draw_emblem.py > emblem.txt
"""
import math

WIDTH, HEIGHT = 240, 164
LEGEND = {0: "K", 1: "r", 4: "n", 7: "s", 8: "g", 9: "R", 12: "B", 15: "W"}
CLEAR = "."

BAYER = [[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]

# The plaque, with rounded corners.
PX0, PX1, PY0, PY1, RADIUS = 18, 221, 0, 163, 14
# The keyboard: 14 white keys of 13 pixels.
KEYS, KEY_W, KX0, KY0, KY1 = 14, 13, 29, 112, 156


def in_plaque(x, y, inset=0):
    x0, x1, y0, y1, r = PX0 + inset, PX1 - inset, PY0 + inset, PY1 - inset, RADIUS - inset
    if not (x0 <= x <= x1 and y0 <= y <= y1):
        return False
    cx = min(max(x, x0 + r), x1 - r)
    cy = min(max(y, y0 + r), y1 - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def wave_y(x):
    """The waveform's height at column x: a sine on the left that squares up to the right."""
    t = (x - 2) / (WIDTH - 5)
    phase = 2 * math.pi * 3.0 * t
    sharp = 1 + 14 * t * t
    return 44 - 22 * math.tanh(sharp * math.sin(phase)) / math.tanh(sharp)


def seg_dist(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    u = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - ax - u * dx, py - ay - u * dy)


# "KX" as strokes (x0, y0, x1, y1), 46 pixels tall.
TOP, BOTTOM = 50, 96
STROKES = [
    (72, TOP, 72, BOTTOM),             # K stem
    (104, TOP, 76, TOP + 24),          # K upper arm
    (84, TOP + 17, 106, BOTTOM),       # K leg
    (132, TOP, 168, BOTTOM),           # X
    (168, TOP, 132, BOTTOM),
]


def letter_dist(x, y):
    return min(seg_dist(x, y, *s) for s in STROKES)


def wave_dist(x, y):
    # Distance to the curve as a chain of short segments near x, so steep edges stay whole.
    points = [(x + d / 4, wave_y(x + d / 4)) for d in range(-16, 17)]
    return min(seg_dist(x, y, *a, *b) for a, b in zip(points, points[1:]))


def pixel(x, y):
    # Letters with a black outline and a shadow, above everything.
    d = letter_dist(x, y)
    if d <= 4.0:
        return 15 if d <= 2.6 else 0
    if letter_dist(x - 3, y - 3) <= 4.0 and in_plaque(x, y):
        return 0
    # The waveform, red with a dark red lower edge; it runs out beyond the plaque on both sides.
    w = wave_dist(x, y)
    if w <= 1.6:
        return 9
    if wave_dist(x, y - 2) <= 1.6:
        return 1
    if not in_plaque(x, y):
        return None
    if not in_plaque(x, y, 2):
        return 0  # frame
    if not in_plaque(x, y, 3):
        return 7  # bevel
    # The keyboard.
    if KX0 <= x < KX0 + KEYS * KEY_W and KY0 <= y <= KY1:
        k, i = divmod(x - KX0, KEY_W)
        black_after = k % 7 in (0, 1, 3, 4, 5)  # C# D# F# G# A#
        black_before = k % 7 in (1, 2, 4, 5, 6)
        if y < KY0 + 27:
            if black_after and k < KEYS - 1 and i >= KEY_W - 4:
                return 8 if i == KEY_W - 3 and y < KY0 + 24 else 0
            if black_before and i < 4:
                return 0
        if i == 0 or y == KY1:
            return 8
        return 7 if y >= KY1 - 4 else 15
    if KX0 - 3 <= x < KX0 + KEYS * KEY_W + 3 and KY0 - 3 <= y <= KY1 + 3:
        return 0  # the keyboard's case
    # The ground: dark blue at the top dithered to blue further down.
    level = max(0, min(16, int((y - 8) / (KY0 - 20) * 16)))
    return 12 if BAYER[y % 4][x % 4] < level else 4


def main():
    for y in range(HEIGHT):
        row = []
        for x in range(WIDTH):
            p = pixel(x, y)
            row.append(CLEAR if p is None else LEGEND[p])
        print("".join(row))


if __name__ == "__main__":
    main()
