#!/usr/bin/env python3
"""Writes assets/symbols.dat, the vector glyphs of the body symbols.

The glyphs are designed on the 24-pixel cell that the program draws them in (pixel
coordinates 0 to 24, y down) and written on the file's 64 x 64 design grid; every point
lands back on the pixel it was designed on. Round parts are closed cubic Bezier figures
(stroke kind 4, filled even-odd): a ring is its outer circle and its inner circle in one
figure, so the inside stays open. Straight bars are filled rectangles (kind 7) and
polygons (kind 5), dots filled ellipses (kind 6).

    tools/make_symbols.py [--out assets/symbols.dat]

Entries 0 to 12 are the bodies in the order of astro.dat (Sun, Moon, Mercury, Venus,
Mars, Jupiter, Saturn, Uranus, Neptune, Pluto, the Moon's node, Ascendant, MC); 13 to
21 further points (south node, Chiron, Lilith, Part of Fortune, Ceres, Pallas, Juno,
Vesta, Vertex). Colours are indices into the glyph colours:
0 dark red, 1 blue, 2 black, 3 red, 8 navy, 9 maroon, 10 green, 11 grey, 12 purple.
"""

import argparse
import math
import os

CELL = 24
GRID = 64
KAPPA = 4 * (math.sqrt(2) - 1) / 3  # control distance of a quarter circle, per radius

MAX_STROKES = 11
MAX_POINTS = 51


def unit(p):
    """A pixel coordinate as design units."""
    return int(round(p * GRID / CELL))


def pt(x, y):
    return (unit(x), unit(y))


def on_circle(cx, cy, r, a):
    """The point at angle a (degrees, counter-clockwise on the screen)."""
    return (cx + r * math.cos(math.radians(a)), cy - r * math.sin(math.radians(a)))


def arc(cx, cy, r, a0, a1):
    """Bezier points (three per segment, start excluded) along a circle from a0 to a1."""
    sweep = a1 - a0
    n = max(1, int(math.ceil(abs(sweep) / 90 - 1e-9)))
    step = sweep / n
    k = KAPPA * math.tan(math.radians(abs(step)) / 4) / math.tan(math.radians(90) / 4)
    sign = 1 if step > 0 else -1
    points = []
    for i in range(n):
        b0 = a0 + i * step
        b1 = b0 + step
        p0 = on_circle(cx, cy, r, b0)
        p3 = on_circle(cx, cy, r, b1)
        # Tangent directions on the screen (y down) for increasing angle.
        t0 = (-math.sin(math.radians(b0)), -math.cos(math.radians(b0)))
        t1 = (-math.sin(math.radians(b1)), -math.cos(math.radians(b1)))
        d = k * r * sign
        points += [(p0[0] + d * t0[0], p0[1] + d * t0[1]),
                   (p3[0] - d * t1[0], p3[1] - d * t1[1]), p3]
    return points


def straight(p, q):
    """A straight line from p to q as one Bezier segment."""
    return [(p[0] + (q[0] - p[0]) / 3, p[1] + (q[1] - p[1]) / 3),
            (p[0] + 2 * (q[0] - p[0]) / 3, p[1] + 2 * (q[1] - p[1]) / 3), q]


class Glyph:
    def __init__(self, name):
        self.name = name
        self.strokes = []

    def add(self, kind, color, points):
        assert len(points) <= MAX_POINTS, (self.name, len(points))
        self.strokes.append((kind, color, [pt(x, y) for x, y in points]))
        assert len(self.strokes) <= MAX_STROKES, self.name
        return self

    def figure(self, color, start, beziers):
        """A closed, filled Bezier figure from start."""
        self.add(1, color, [start])
        return self.add(4, color, beziers)

    def band(self, color, cx, cy, outer, inner, a0, a1):
        """The part between two concentric circles from angle a0 to a1."""
        start = on_circle(cx, cy, outer, a0)
        path = arc(cx, cy, outer, a0, a1)
        path += straight(path[-1], on_circle(cx, cy, inner, a1))
        path += arc(cx, cy, inner, a1, a0)
        path += straight(path[-1], start)
        return self.figure(color, start, path)

    def ring(self, color, cx, cy, outer, inner):
        return self.band(color, cx, cy, outer, inner, 0, 360)

    def bar(self, color, left, top, right, bottom):
        """Pixels left .. right - 1 by top .. bottom - 1."""
        return self.add(7, color, [(left, top), (right, bottom)])

    def dot(self, color, left, top, right, bottom):
        return self.add(6, color, [(left, top), (right, bottom)])

    def polygon(self, color, points):
        return self.add(5, color, points)

    def slab(self, color, p, q, width):
        """A straight stroke of the given width from p to q, as a polygon."""
        dx, dy = q[0] - p[0], q[1] - p[1]
        length = math.hypot(dx, dy)
        nx, ny = -dy / length * width / 2, dx / length * width / 2
        return self.polygon(color, [(p[0] + nx, p[1] + ny), (q[0] + nx, q[1] + ny),
                                    (q[0] - nx, q[1] - ny), (p[0] - nx, p[1] - ny)])

    def cross(self, color, top, bottom, bar_y, half_width=5):
        """The stem x 11..12 from top to bottom with a crossbar at bar_y."""
        self.bar(color, 11, top, 13, bottom)
        return self.bar(color, 12 - half_width, bar_y, 12 + half_width, bar_y + 2)

    def text(self):
        items = ['"%s"' % self.name, str(len(self.strokes))]
        lines = [",".join(items)]
        for kind, color, points in self.strokes:
            coords = ",".join("%d,%d" % p for p in points)
            lines.append("%d,%d,%d%s" % (kind, color, len(points),
                                         "," + coords if coords else ""))
        return "\n".join(lines)


def glyphs():
    out = []

    g = Glyph("Sun")
    g.ring(3, 11.5, 11.5, 8.5, 7)
    g.dot(3, 10, 10, 14, 14)
    out.append(g)

    g = Glyph("Moon")
    top, bottom = (14, 3), (14, 20)
    path = arc(14, 11.5, 8.5, 90, 270)
    path += [(8.5, 17.5), (8.5, 5.5), top]
    g.figure(1, top, path)
    out.append(g)

    g = Glyph("Mercury")
    g.band(12, 11.5, 1.5, 5, 3.5, 180, 360)
    g.ring(12, 11.5, 11, 4.5, 3)
    g.cross(12, 15, 23, 18, 4)
    out.append(g)

    g = Glyph("Venus")
    g.ring(10, 11.5, 8, 6, 4.5)
    g.cross(10, 14, 23, 17, 5)
    out.append(g)

    g = Glyph("Mars")
    g.ring(0, 9.5, 14.5, 6, 4.5)
    g.slab(0, (13.3, 10.7), (19.5, 4.5), 2)
    g.polygon(0, [(13, 2), (22, 2), (22, 11)])
    out.append(g)

    g = Glyph("Jupiter")
    g.band(8, 7.5, 8, 5, 3.5, 160, -60)
    g.slab(8, on_circle(7.5, 8, 4.25, -60), (5, 16), 1.5)
    g.bar(8, 3, 15, 21, 17)
    g.bar(8, 15, 3, 17, 23)
    out.append(g)

    g = Glyph("Saturn")
    g.bar(2, 6, 2, 8, 18)
    g.bar(2, 3, 5, 12, 7)
    g.band(2, 11.5, 13, 4.5, 3, 160, 0)
    g.bar(2, 14, 13, 16, 18)
    g.band(2, 18, 18, 3, 1.5, 180, 270)
    out.append(g)

    g = Glyph("Uranus")
    g.bar(1, 4, 2, 6, 15)
    g.bar(1, 17, 2, 19, 15)
    g.bar(1, 4, 8, 19, 10)
    g.bar(1, 11, 2, 13, 15)
    g.ring(1, 11.5, 18.5, 3.5, 2)
    out.append(g)

    g = Glyph("Neptune")
    g.band(8, 11.5, 5, 7.5, 6, 180, 360)
    g.bar(8, 4, 2, 6, 6)
    g.bar(8, 17, 2, 19, 6)
    g.cross(8, 2, 23, 17, 5)
    g.polygon(8, [(2, 4), (8, 4), (5, 1)])
    g.polygon(8, [(15, 4), (21, 4), (18, 1)])
    g.polygon(8, [(8.5, 3), (14.5, 3), (11.5, 0)])
    out.append(g)

    g = Glyph("Pluto")
    g.ring(12, 11.5, 5, 3.5, 2)
    g.band(12, 11.5, 5.5, 7, 5.5, 180, 360)
    g.cross(12, 12, 23, 17, 5)
    out.append(g)

    g = Glyph("Node")
    g.band(2, 11.5, 10, 7, 5.5, 0, 180)
    g.bar(2, 4, 10, 6, 14)
    g.bar(2, 17, 10, 19, 14)
    g.ring(2, 5, 16.5, 3, 1.5)
    g.ring(2, 18, 16.5, 3, 1.5)
    out.append(g)

    g = Glyph("Ascendant")
    g.slab(2, (1.5, 19), (6, 4), 2)
    g.slab(2, (6, 4), (10.5, 19), 2)
    g.bar(2, 3, 13, 9, 15)
    g.band(2, 17, 11.5, 7, 5.5, 50, 310)
    out.append(g)

    g = Glyph("MC")
    g.bar(2, 0, 5, 2, 20)
    g.bar(2, 9, 5, 11, 20)
    g.slab(2, (1, 5.5), (5.5, 14), 1.6)
    g.slab(2, (5.5, 14), (10, 5.5), 1.6)
    g.band(2, 18.5, 12.5, 7.5, 6, 50, 310)
    out.append(g)

    g = Glyph("South node")
    g.band(2, 11.5, 13, 7, 5.5, 180, 360)
    g.bar(2, 4, 9, 6, 13)
    g.bar(2, 17, 9, 19, 13)
    g.ring(2, 5, 6.5, 3, 1.5)
    g.ring(2, 18, 6.5, 3, 1.5)
    out.append(g)

    g = Glyph("Chiron")
    g.bar(9, 8, 1, 10, 15)
    g.slab(9, (9.5, 8), (17, 1.5), 2)
    g.slab(9, (10.5, 7.5), (17, 14), 2)
    g.ring(9, 9, 18.5, 4, 2.5)
    out.append(g)

    g = Glyph("Lilith")
    top, bottom = (14.5, 1), (14.5, 14)
    path = arc(13, 7.5, 6.5, 77, 283)
    path += [(9.5, 11.5), (9.5, 3.5), top]
    g.figure(2, top, path)
    g.cross(2, 14, 23, 17, 5)
    out.append(g)

    g = Glyph("Fortune")
    g.ring(10, 11.5, 11.5, 8.5, 7)
    g.slab(10, (5.5, 5.5), (17.5, 17.5), 2)
    g.slab(10, (17.5, 5.5), (5.5, 17.5), 2)
    out.append(g)

    g = Glyph("Ceres")
    g.band(10, 11.5, 7, 5, 3.5, 180, -90)
    g.cross(10, 11, 23, 17, 5)
    out.append(g)

    g = Glyph("Pallas")
    outer = [(12, 1), (18, 7), (12, 13), (6, 7)]
    inner = [(12, 4), (9, 7), (12, 10), (15, 7)]
    g.polygon(12, outer + [outer[0]] + inner + [inner[0]])
    g.cross(12, 13, 23, 17, 5)
    out.append(g)

    g = Glyph("Juno")
    g.bar(8, 11, 1, 13, 13)
    g.slab(8, (7, 3.5), (16, 10.5), 1.4)
    g.slab(8, (16, 3.5), (7, 10.5), 1.4)
    g.cross(8, 13, 23, 17, 5)
    out.append(g)

    g = Glyph("Vesta")
    g.slab(0, (5, 3), (12, 14), 2)
    g.slab(0, (12, 14), (19, 3), 2)
    g.bar(0, 4, 17, 20, 19)
    g.bar(0, 4, 14, 6, 22)
    g.bar(0, 18, 14, 20, 22)
    out.append(g)

    g = Glyph("Vertex")
    g.slab(2, (1.5, 5), (7, 19), 2)
    g.slab(2, (7, 19), (12.5, 5), 2)
    g.slab(2, (13, 10), (21, 19), 2)
    g.slab(2, (21, 10), (13, 19), 2)
    out.append(g)

    return out


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(here, "..", "assets", "symbols.dat"))
    args = parser.parse_args()
    text = "\n".join(g.text() for g in glyphs()) + "\n"
    temp = args.out + ".tmp"
    with open(temp, "w", newline="\n") as f:
        f.write(text)
    os.replace(temp, args.out)


if __name__ == "__main__":
    main()
