#!/usr/bin/env python3
"""Writes assets/symbols.dat, the vector glyphs of the body symbols.

The glyphs are designed on the 24-pixel cell that the program draws them in (pixel
positions 0 to 23, y down) and written on the file's 64 x 64 design grid. A whole pixel
position comes back as itself when the program scales the grid down; a position between
pixels is rounded, halves to even, and may land on either side.

Rings and cups (the Sun, Mercury, Venus, Mars, Uranus, Neptune, Pluto, the nodes, Chiron,
Fortune) are polygons traced round the pixels that lie between two circles: their corners
lie on pixels and their edges run straight or diagonally, so the program paints exactly
those pixels and a ring is as thick on the right as on the left. A glyph drawn about the
cell's middle is centred on x 11.5, between pixels 11 and 12. The other curves (the Moon,
Jupiter, Saturn, the C of AC and MC) are closed cubic Bezier figures (stroke kind 4, filled
even-odd). Straight bars are filled rectangles (kind 7) and polygons (kind 5), dots filled
ellipses (kind 6). Every glyph keeps a pixel of air inside its cell.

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


def disc(cx, cy, r):
    """The pixels whose centres lie within r of (cx, cy); pixel x covers x - 0.5 .. x + 0.5."""
    reach = int(math.ceil(r)) + 1
    return {(x, y)
            for x in range(int(cx) - reach, int(cx) + reach + 2)
            for y in range(int(cy) - reach, int(cy) + reach + 2)
            if (x - cx) ** 2 + (y - cy) ** 2 <= r * r + 1e-9}


def grown(pixels):
    """pixels and their four neighbours."""
    out = set(pixels)
    for x, y in pixels:
        out |= {(x - 1, y), (x + 1, y), (x, y - 1), (x, y + 1)}
    return out


def outline(pixels):
    """The boundary of a set of pixels that is convex along every row and column, as pixel
    positions in steps to a neighbouring pixel, clockwise on the screen from the first
    pixel of the top row; every step is straight across or diagonal, and every pixel it
    passes belongs to the set."""
    rows = sorted({y for _, y in pixels})
    left = {y: min(x for x, yy in pixels if yy == y) for y in rows}
    right = {y: max(x for x, yy in pixels if yy == y) for y in rows}
    top, bottom = rows[0], rows[-1]
    path = [(x, top) for x in range(left[top], right[top] + 1)]

    def walk(x, y, to_x, to_y, out):
        # One row up or down along a side whose outward direction is out (+1 right, -1 left):
        # onto a row that sticks out diagonally first and then across it; off a row that
        # sticks out across it first, then diagonally.
        step = 1 if to_x > x else -1
        if abs(to_x - x) <= 1:
            return [(to_x, to_y)]
        if step == out:
            return [(xx, to_y) for xx in range(x + step, to_x + step, step)]
        return [(xx, y) for xx in range(x + step, to_x, step)] + [(to_x, to_y)]

    for y in rows[:-1]:
        path += walk(right[y], y, right[y + 1], y + 1, 1)
    path += [(x, bottom) for x in range(right[bottom] - 1, left[bottom] - 1, -1)]
    for y in reversed(rows[1:]):
        path += walk(left[y], y, left[y - 1], y - 1, -1)
    assert path[-1] == path[0], path[-5:]
    return path[:-1]


def corners(path, closed=True):
    """The pixels of path where it changes direction (its ends too, when it is open)."""
    n = len(path)
    keep = []
    for i in range(n):
        if not closed and i in (0, n - 1):
            keep.append(path[i])
            continue
        a, b, c = path[i - 1], path[i], path[(i + 1) % n]
        if (b[0] - a[0], b[1] - a[1]) != (c[0] - b[0], c[1] - b[1]):
            keep.append(b)
    return keep


def rotated(path, start):
    i = path.index(start)
    return path[i:] + path[:i]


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

    def pixel_ring(self, color, cx, cy, outer, inner):
        """The pixels between two circles about (cx, cy), as one polygon that runs round the
        outside, crosses to the inside and runs round that. Its corners lie on pixels, its
        edges run straight or diagonal, so what it paints is exactly those pixels: a ring
        as thick on one side as on the other."""
        hole = disc(cx, cy, inner)
        edge = grown(hole)
        middle = int(math.floor(cy))
        out = outline(disc(cx, cy, outer))
        inside = outline(edge)
        out = rotated(out, min(p for p in out if p[1] == middle))
        inside = rotated(inside, min(p for p in inside if p[1] == middle))
        points = corners(out) + [out[0]] + corners(inside) + [inside[0]]
        return self.polygon(color, points)

    def pixel_cup(self, color, cx, cy, outer, inner, upward=False):
        """The lower half (upward: the upper half) of pixel_ring(), cut square across the
        row through (cx, cy)."""
        flip = (lambda p: (p[0], 2 * int(math.floor(cy)) - p[1])) if upward else (lambda p: p)
        cut = int(math.floor(cy))
        keep = lambda pixels: {p for p in (flip(q) for q in pixels) if p[1] >= cut}
        out = outline(keep(disc(cx, cy, outer)))
        inside = outline(keep(grown(disc(cx, cy, inner))))
        # Each outline without its top row: from the row's right end round to its left end.
        out_right = max(p for p in out if p[1] == cut)
        out_left = min(p for p in out if p[1] == cut)
        out = rotated(out, out_right)
        out = out[:out.index(out_left) + 1]
        in_right = max(p for p in inside if p[1] == cut)
        in_left = min(p for p in inside if p[1] == cut)
        inside = rotated(inside, in_right)
        inside = inside[:inside.index(in_left) + 1]
        points = corners(out, closed=False) + list(reversed(corners(inside, closed=False)))
        return self.polygon(color, [flip(p) for p in points])

    def letter_c(self, color):
        """The C of AC and MC: an open oval from x 13 to 21, rows 5 to 19."""
        cx, cy = 18, 12

        def along(rx, ry, a0, a1):
            # Bezier points along the ellipse of radii rx, ry about (cx, cy).
            return [(cx + (x - cx) * rx / 7, cy + (y - cy) * ry / 7)
                    for x, y in arc(cx, cy, 7, a0, a1)]

        def point(rx, ry, a):
            return (cx + rx * math.cos(math.radians(a)), cy - ry * math.sin(math.radians(a)))

        start = point(5, 7, 50)
        path = along(5, 7, 50, 310)
        path += straight(path[-1], point(3.5, 5.5, 310))
        path += along(3.5, 5.5, 310, 50)
        path += straight(path[-1], start)
        return self.figure(color, start, path)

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
    g.pixel_ring(3, 11.5, 11.5, 9, 7)
    g.dot(3, 9, 9, 15, 15)
    out.append(g)

    g = Glyph("Moon")
    top, bottom = (14, 3), (14, 20)
    path = arc(14, 11.5, 8.5, 90, 270)
    path += [(8.5, 17.5), (8.5, 5.5), top]
    g.figure(1, top, path)
    out.append(g)

    g = Glyph("Mercury")
    g.pixel_cup(12, 11.5, 1.5, 5, 3)
    g.pixel_ring(12, 11.5, 11.5, 5, 3)
    g.cross(12, 17, 23, 19, 4)
    out.append(g)

    g = Glyph("Venus")
    g.pixel_ring(10, 11.5, 7.5, 6, 4)
    g.cross(10, 14, 23, 17, 5)
    out.append(g)

    g = Glyph("Mars")
    g.pixel_ring(0, 9.5, 14.5, 6, 4)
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
    g.bar(1, 18, 2, 20, 15)
    g.bar(1, 4, 8, 20, 10)
    g.bar(1, 11, 2, 13, 15)
    g.pixel_ring(1, 11.5, 18.5, 4, 2)
    out.append(g)

    g = Glyph("Neptune")
    g.pixel_cup(8, 11.5, 4.5, 8, 6)
    g.bar(8, 4, 3, 6, 6)
    g.bar(8, 18, 3, 20, 6)
    g.cross(8, 3, 23, 17, 5)
    g.polygon(8, [(1, 5), (8, 5), (5, 2), (4, 2)])
    g.polygon(8, [(15, 5), (22, 5), (19, 2), (18, 2)])
    g.polygon(8, [(9, 4), (14, 4), (12, 1), (11, 1)])
    out.append(g)

    # Pluto: a solid orb floating in a wide cup, over a cross, in Mars's dark red (the
    # co-ruler of Scorpio). Mercury, in purple, has small horns over a hollow ring: at 24
    # pixels the two must not be mistaken for each other.
    g = Glyph("Pluto")
    g.dot(0, 8, 1, 16, 9)
    g.pixel_cup(0, 11.5, 3.5, 9, 7)
    g.cross(0, 13, 23, 17, 5)
    out.append(g)

    g = Glyph("Node")
    g.pixel_cup(2, 11.5, 10.5, 8, 6, upward=True)
    g.bar(2, 4, 11, 6, 14)
    g.bar(2, 18, 11, 20, 14)
    g.pixel_ring(2, 4.5, 16.5, 3, 1)
    g.pixel_ring(2, 18.5, 16.5, 3, 1)
    out.append(g)

    # The angles as the letters AC and MC, of one cap height (rows 5 to 19) and with one C,
    # narrow enough that both fit the cell with a pixel to spare on either side.
    g = Glyph("Ascendant")
    g.polygon(2, [(5, 5), (6, 5), (2, 19), (1, 19)])
    g.polygon(2, [(5, 5), (6, 5), (10, 19), (9, 19)])
    g.bar(2, 3, 14, 9, 16)
    g.letter_c(2)
    out.append(g)

    g = Glyph("MC")
    g.bar(2, 1, 5, 3, 20)
    g.bar(2, 9, 5, 11, 20)
    g.polygon(2, [(1, 5), (2, 5), (6, 14), (5, 14)])
    g.polygon(2, [(10, 5), (9, 5), (5, 14), (6, 14)])
    g.letter_c(2)
    out.append(g)

    g = Glyph("South node")
    g.pixel_cup(2, 11.5, 12.5, 8, 6)
    g.bar(2, 4, 10, 6, 13)
    g.bar(2, 18, 10, 20, 13)
    g.pixel_ring(2, 4.5, 6.5, 3, 1)
    g.pixel_ring(2, 18.5, 6.5, 3, 1)
    out.append(g)

    g = Glyph("Chiron")
    g.bar(9, 8, 1, 10, 15)
    g.slab(9, (9.5, 8), (17, 1.5), 2)
    g.slab(9, (10.5, 7.5), (17, 14), 2)
    g.pixel_ring(9, 8.5, 18.5, 4, 2)
    out.append(g)

    g = Glyph("Lilith")
    top, bottom = (14.5, 1), (14.5, 14)
    path = arc(13, 7.5, 6.5, 77, 283)
    path += [(9.5, 11.5), (9.5, 3.5), top]
    g.figure(2, top, path)
    g.cross(2, 14, 23, 17, 5)
    out.append(g)

    g = Glyph("Fortune")
    g.pixel_ring(10, 11.5, 11.5, 9, 7)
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
