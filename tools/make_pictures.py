#!/usr/bin/env python3
"""Draws the window's small pictures into assets/: the four arrows, the icon and the help cursor.

    tools/make_pictures.py [--out DIR]     (default: the assets folder beside tools/)

Needs only Python 3. Writes:
  arrow_up.png, arrow_down.png, arrow_left.png, arrow_right.png
      15 x 15, black arrow on light grey (192,192,192), two colours, pixel drawn.
  icon.png
      32 x 32 RGBA: a chart wheel (zodiac band in the four element colours around a
      light centre with aspect lines). Also the picture of the window's help button.
  icons/hicolor/<n>x<n>/apps/zodivex.png for n in 16 22 24 32 48 64 128 256, and
  zodivex.svg (the same drawing, scalable).
  help_cursor.png
      32 x 32 RGBA: a white pointer with a black edge and a question mark beside it,
      transparent elsewhere. Hotspot (0, 0), the tip of the pointer.
"""

import argparse
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import png_file  # noqa: E402

BLACK = (0, 0, 0)
LIGHT_GREY = (192, 192, 192)

# ---------------------------------------------------------------------------------------
# Arrows

# The up arrow; '#' is black. The others are its mirror and its transposes.
ARROW_UP = [
    "...............",
    ".......#.......",
    "......###......",
    ".....#####.....",
    "....#######....",
    "...#########...",
    "..###########..",
    ".#############.",
    ".....#####.....",
    ".....#####.....",
    ".....#####.....",
    ".....#####.....",
    ".....#####.....",
    ".....#####.....",
    "...............",
]


def arrows():
    up = [[1 if c == "#" else 0 for c in row] for row in ARROW_UP]
    down = up[::-1]
    left = [list(col) for col in zip(*up)]
    right = [row[::-1] for row in left]
    return {"up": up, "down": down, "left": left, "right": right}


# ---------------------------------------------------------------------------------------
# Icon: a list of shapes in a 32 x 32 design space, painted in order. Each shape is
# rendered both into supersampled pixels (any size) and into SVG.

NAVY = (28, 36, 84)
CREAM = (252, 248, 236)
ELEMENTS = [  # fire, earth, air, water, in the order of the signs from Aries
    (222, 52, 44),
    (58, 142, 72),
    (240, 196, 40),
    (44, 104, 212),
]
TRINE_BLUE = (40, 80, 200)
SQUARE_RED = (200, 40, 40)

CX = CY = 16.0
R_OUT = 15.4     # outer edge of the wheel
R_BAND = 14.2    # outer edge of the coloured zodiac band
R_IN = 9.6       # inner edge of the band
R_CORE = 8.6     # light centre
R_ASPECT = 8.0   # corners of the aspect figure


def sign_angle(k):
    # Aries starts at the left (the Ascendant) and the signs run anticlockwise.
    return math.pi - k * math.pi / 6


def point(angle, radius):
    return (CX + radius * math.cos(angle), CY - radius * math.sin(angle))


def icon_shapes(size):
    """The drawing for an icon of size pixels; below 48 the planet dots are left out."""
    shapes = [("disc", (CX, CY), R_OUT, NAVY)]
    for k in range(12):
        a0, a1 = sign_angle(k), sign_angle(k + 1)
        shapes.append(("sector", (CX, CY), R_IN, R_BAND, a1, a0, ELEMENTS[k % 4]))
    for k in range(12):
        a = sign_angle(k)
        shapes.append(("line", point(a, R_IN), point(a, R_BAND), 0.7, NAVY))
    shapes.append(("disc", (CX, CY), R_IN, NAVY))
    shapes.append(("disc", (CX, CY), R_CORE, CREAM))
    # A grand trine with a square from its top corner: the lines an astrologer reads first.
    corners = [point(math.radians(a), R_ASPECT) for a in (90, 210, 330)]
    square_end = point(0, R_ASPECT)
    width = 1.6 if size < 48 else 1.3
    for i in range(3):
        shapes.append(("line", corners[i], corners[(i + 1) % 3], width, TRINE_BLUE))
    shapes.append(("line", corners[0], square_end, width, SQUARE_RED))
    if size >= 48:
        for p in corners + [square_end]:
            shapes.append(("disc", p, 1.5, NAVY))
    return shapes


def _angle_in(a, start, end):
    """True when angle a lies on the anticlockwise arc from start to end (radians)."""
    span = (end - start) % (2 * math.pi)
    return (a - start) % (2 * math.pi) <= span


def _segment_distance(px, py, a, b):
    ax, ay = a
    bx, by = b
    dx, dy = bx - ax, by - ay
    t = ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)
    t = max(0.0, min(1.0, t))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def _hit(shape, x, y):
    kind = shape[0]
    if kind == "disc":
        (cx, cy), r = shape[1], shape[2]
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    if kind == "sector":
        (cx, cy), r0, r1, a0, a1 = shape[1:6]
        d2 = (x - cx) ** 2 + (y - cy) ** 2
        if not r0 * r0 <= d2 <= r1 * r1:
            return False
        return _angle_in(math.atan2(cy - y, x - cx), a0, a1)
    if kind == "line":
        return _segment_distance(x, y, shape[1], shape[2]) <= shape[3] / 2
    raise ValueError(kind)


def render(shapes, size, samples):
    """Paints the shapes at size x size pixels with samples x samples per pixel."""
    scale = 32.0 / size
    pixels = []
    for py in range(size):
        row = []
        for px in range(size):
            r = g = b = a = 0.0
            for sy in range(samples):
                for sx in range(samples):
                    x = (px + (sx + 0.5) / samples) * scale
                    y = (py + (sy + 0.5) / samples) * scale
                    color = None
                    for shape in reversed(shapes):
                        if _hit(shape, x, y):
                            color = shape[-1]
                            break
                    if color is not None:
                        r += color[0]
                        g += color[1]
                        b += color[2]
                        a += 1
            if a == 0:
                row.append((0, 0, 0, 0))
            else:
                row.append((round(r / a), round(g / a), round(b / a),
                            round(255 * a / (samples * samples))))
        pixels.append(row)
    return pixels


def svg(shapes):
    def hexcolor(c):
        return "#%02x%02x%02x" % c

    def f(v):
        return ("%.3f" % v).rstrip("0").rstrip(".")

    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">',
           '  <title>Zodivex</title>']
    for shape in shapes:
        kind, color = shape[0], hexcolor(shape[-1])
        if kind == "disc":
            (cx, cy), r = shape[1], shape[2]
            out.append(f'  <circle cx="{f(cx)}" cy="{f(cy)}" r="{f(r)}" fill="{color}"/>')
        elif kind == "sector":
            (cx, cy), r0, r1, a0, a1 = shape[1:6]
            o0 = (cx + r1 * math.cos(a0), cy - r1 * math.sin(a0))
            o1 = (cx + r1 * math.cos(a1), cy - r1 * math.sin(a1))
            i1 = (cx + r0 * math.cos(a1), cy - r0 * math.sin(a1))
            i0 = (cx + r0 * math.cos(a0), cy - r0 * math.sin(a0))
            # Anticlockwise on screen is sweep flag 0 (y grows downwards).
            d = (f"M{f(o0[0])},{f(o0[1])} A{f(r1)},{f(r1)} 0 0 0 {f(o1[0])},{f(o1[1])} "
                 f"L{f(i1[0])},{f(i1[1])} A{f(r0)},{f(r0)} 0 0 1 {f(i0[0])},{f(i0[1])} Z")
            out.append(f'  <path d="{d}" fill="{color}"/>')
        elif kind == "line":
            (x0, y0), (x1, y1), width = shape[1], shape[2], shape[3]
            out.append(f'  <line x1="{f(x0)}" y1="{f(y0)}" x2="{f(x1)}" y2="{f(y1)}" '
                       f'stroke="{color}" stroke-width="{f(width)}"/>')
    out.append("</svg>")
    return "\n".join(out) + "\n"


# ---------------------------------------------------------------------------------------
# Help cursor: 'B' black, 'W' white, anything else transparent. Tip at (0, 0).

CURSOR = [
    "B",
    "BB",
    "BWB",
    "BWWB",
    "BWWWB",
    "BWWWWB",
    "BWWWWWB",
    "BWWWWWWB",
    "BWWWWWWWB",
    "BWWWWWWWWB",
    "BWWWWWWWWWB",
    "BWWWWWWBBBBB",
    "BWWWBWWB",
    "BWWBBWWB",
    "BWB  BWWB",
    "BB   BWWB",
    "B     BWWB",
    "      BWWB",
    "       BB",
]

QUESTION = [  # black strokes; a white halo is added around them
    ".#####.",
    "##...##",
    "##...##",
    ".....##",
    "....##.",
    "...##..",
    "...##..",
    ".......",
    "...##..",
    "...##..",
]
QUESTION_AT = (14, 2)
CURSOR_HOTSPOT = (0, 0)


def cursor():
    size = 32
    grid = [[None] * size for _ in range(size)]
    for y, row in enumerate(CURSOR):
        for x, c in enumerate(row):
            if c == "B":
                grid[y][x] = BLACK
            elif c == "W":
                grid[y][x] = (255, 255, 255)
    qx, qy = QUESTION_AT
    marks = {(qx + x, qy + y) for y, row in enumerate(QUESTION)
             for x, c in enumerate(row) if c == "#"}
    for (x, y) in marks:
        for dy in (-1, 0, 1):
            for dx in (-1, 0, 1):
                hx, hy = x + dx, y + dy
                if (hx, hy) not in marks and grid[hy][hx] is None:
                    grid[hy][hx] = (255, 255, 255)
    for (x, y) in marks:
        grid[y][x] = BLACK
    return [[(0, 0, 0, 0) if c is None else c + (255,) for c in row] for row in grid]


# ---------------------------------------------------------------------------------------

ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(here, "..", "assets"))
    args = parser.parse_args()
    out = os.path.normpath(args.out)

    for name, pixels in arrows().items():
        png_file.write_palette(os.path.join(out, f"arrow_{name}.png"), [LIGHT_GREY, BLACK], pixels)

    for size in ICON_SIZES:
        shapes = icon_shapes(size)
        folder = os.path.join(out, "icons", "hicolor", f"{size}x{size}", "apps")
        os.makedirs(folder, exist_ok=True)
        samples = 8 if size <= 64 else 4
        pixels = render(shapes, size, samples)
        png_file.write_rgba(os.path.join(folder, "zodivex.png"), pixels)
        if size == 32:
            png_file.write_rgba(os.path.join(out, "icon.png"), pixels)
    with open(os.path.join(out, "zodivex.svg"), "w", encoding="utf-8") as f:
        f.write(svg(icon_shapes(256)))

    png_file.write_rgba(os.path.join(out, "help_cursor.png"), cursor())
    print(f"pictures written to {out}; help cursor hotspot {CURSOR_HOTSPOT}")


if __name__ == "__main__":
    main()
