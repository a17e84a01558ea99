"""Contents and layout of assets/astro.dat, shared by the element-table scripts.

The file is a sequence of 309 items (comma or line separated, texts in double
quotes, numbers as plain decimals without exponents):
  12 signs        name, CodeA, CodeB, number
  13 bodies       name; bodies 1 to 10 followed by their 11 orbital elements
  12 code rows    ten two-character codes, one per body 1 to 10
   6 aspects      name, angle A, angle B
Anything after the 309th item is ignored by the program; the writer puts a few
lines of notes there saying where the elements come from.

Standard library only.
"""

import math
import os

# Name, CodeA (abbreviation), CodeB (element and modality: Fire, Earth, Air,
# Water; Cardinal, Fixed, Mutable).
SIGNS = [
    ("Aries", "Ar", "FC"),
    ("Taurus", "Ta", "EF"),
    ("Gemini", "Ge", "AM"),
    ("Cancer", "Cn", "WC"),
    ("Leo", "Le", "FF"),
    ("Virgo", "Vi", "EM"),
    ("Libra", "Li", "AC"),
    ("Scorpio", "Sc", "WF"),
    ("Sagittarius", "Sg", "FM"),
    ("Capricorn", "Cp", "EC"),
    ("Aquarius", "Aq", "AF"),
    ("Pisces", "Pi", "WM"),
]

BODY_NAMES = ["Sun", "Moon", "Mercury", "Venus", "Mars", "Jupiter", "Saturn",
              "Uranus", "Neptune", "Pluto", "Node", "Ascendant", "MC"]

# The eleven numbers of a body, in file order.
ELEMENT_NAMES = ["a", "e0", "e1", "i0", "i1", "node0", "node1",
                 "peri0", "peri1", "M0", "M1"]

# Essential dignities, by sign number (1 Aries .. 12 Pisces): domicile,
# exaltation, detriment, fall. The outer planets carry the usual modern
# assignments. Where two apply (Mercury in Virgo and Pisces), the first of
# Do, Ex, De, Fa wins.
DIGNITIES = {
    "Sun": ([5], [1], [11], [7]),
    "Moon": ([4], [2], [10], [8]),
    "Mercury": ([3, 6], [6], [9, 12], [12]),
    "Venus": ([2, 7], [12], [8, 1], [6]),
    "Mars": ([1, 8], [10], [7, 2], [4]),
    "Jupiter": ([9, 12], [4], [3, 6], [10]),
    "Saturn": ([10, 11], [7], [4, 5], [1]),
    "Uranus": ([11], [8], [5], [2]),
    "Neptune": ([12], [4], [6], [10]),
    "Pluto": ([8], [1], [2], [7]),
}

# Each aspect is recognised where the separation, counted from the first body of a pair
# to the second and reduced to 0..360, lies near either angle. The conjunction's second
# angle is 360, so that a pair a few degrees apart across the count's end (a separation
# of 358) is a conjunction too.
#
# The wheel draws aspect k in line colour k, and the colours stand out from the grey
# (192, 192, 192) backdrop by very different amounts (luminance contrast): 1 black 11.5:1,
# 2 blue 6.4:1, 3 red 3.5:1, 4 green 1.3:1, 5 yellow 1.03:1, 6 magenta 2.8:1. So the order
# gives the conjunction and the opposition the two clearest colours (the opposition blue,
# as a black chord through the centre would pass for one of the angle axes), the square
# red and the trine magenta, and the sextile and the quincunx the two faint ones.
ASPECTS = [
    ("Conjunction", 0, 360),
    ("Opposition", 180, 180),
    ("Square", 90, 270),
    ("Sextile", 60, 300),
    ("Quincunx", 150, 210),
    ("Trine", 120, 240),
]

# Body 2's numbers are read but not used (the Moon has its own series). They
# hold the Moon's mean geocentric orbit for 1950 January 1, 0h UT, consistent
# with the mean arguments the chart computation uses: a = 384400 km, the mean
# node, the mean perigee (mean longitude minus mean anomaly) and the mean anomaly.
MOON_ORBIT = {
    "a": 0.002569555,
    "e0": 0.0549, "e1": 0.0,
    "i0": 5.145, "i1": 0.0,
    "node0": 12.1128, "node1": -1934.1399,
    "peri0": 208.844, "peri1": 4069.023,
    "M0": 215.5315, "M1": 477198.859,
}


def sign_body_code(sign, body):
    """Two-character dignity code of body (name) in sign (1..12)."""
    for code, signs in zip(("Do", "Ex", "De", "Fa"), DIGNITIES[body]):
        if sign in signs:
            return code
    return "--"


def decimal(x, digits=14):
    """x as a plain decimal (no exponent) with digits significant figures."""
    if x == 0 or not math.isfinite(x):
        if not math.isfinite(x):
            raise ValueError("not a finite number: %r" % x)
        return "0"
    places = max(0, digits - 1 - int(math.floor(math.log10(abs(x)))))
    text = "%.*f" % (places, x)
    if "." in text:
        text = text.rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def default_contents(elements):
    """Everything astro.dat holds, with the given orbital elements of bodies 1
    and 3..10 (body number to the dict of its eleven numbers)."""
    bodies = dict(elements)
    bodies[2] = dict(MOON_ORBIT)
    return {
        "signs": [(name, a, b, n) for n, (name, a, b) in enumerate(SIGNS, start=1)],
        "body_names": list(BODY_NAMES),
        "elements": bodies,
        "codes": [[sign_body_code(sign, body) for body in BODY_NAMES[:10]]
                  for sign in range(1, 13)],
        "aspects": list(ASPECTS),
    }


def format_file(contents, notes):
    """Whole text of astro.dat, one record per line; notes are lines written
    after the last item."""
    q = lambda text: '"%s"' % text
    lines = [", ".join([q(name), q(a), q(b), str(n)]) for name, a, b, n in contents["signs"]]
    lines.append("")
    for b, name in enumerate(contents["body_names"], start=1):
        if b > 10:
            lines.append(q(name))
            continue
        values = contents["elements"][b]
        lines.append(", ".join([q(name)] + [decimal(values[k]) for k in ELEMENT_NAMES]))
    lines.append("")
    lines.extend(", ".join(q(code) for code in row) for row in contents["codes"])
    lines.append("")
    lines.extend(", ".join([q(name), decimal(x), decimal(y)])
                 for name, x, y in contents["aspects"])
    lines.append("")
    lines.extend(q(note.replace('"', "'")) for note in notes)
    return "\n".join(lines) + "\n"


def write_file(path, text):
    """Writes text to path through a temporary file, so a failure never leaves
    half a file behind."""
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="ascii", newline="\n") as f:
        f.write(text)
    os.replace(tmp, path)


def read_items(path):
    """All items of a file in the program's item syntax, as strings (texts
    without their quotes)."""
    items = []
    with open(path, encoding="latin-1") as f:
        for line in f:
            line = line.rstrip("\r\n")
            i = 0
            while i < len(line):
                while i < len(line) and line[i] in " \t":
                    i += 1
                if i >= len(line):
                    break
                if line[i] == '"':
                    end = line.index('"', i + 1)
                    items.append(line[i + 1:end])
                    i = line.find(",", end)
                    i = len(line) if i < 0 else i + 1
                else:
                    end = line.find(",", i)
                    end = len(line) if end < 0 else end
                    items.append(line[i:end].strip())
                    i = end + 1
    return items


def read_contents(path):
    """Everything the program reads from an astro.dat, in the form that
    format_file writes."""
    items = read_items(path)
    if len(items) < 309:
        raise ValueError("%s holds %d items, fewer than 309" % (path, len(items)))
    it = iter(items)
    signs = [(next(it), next(it), next(it), int(next(it))) for _ in range(12)]
    names, elements = [], {}
    for b in range(1, 14):
        names.append(next(it).strip())
        if b <= 10:
            elements[b] = {k: float(next(it)) for k in ELEMENT_NAMES}
    codes = [[next(it) for _ in range(10)] for _ in range(12)]
    aspects = [(next(it), float(next(it)), float(next(it))) for _ in range(6)]
    return {"signs": signs, "body_names": names, "elements": elements,
            "codes": codes, "aspects": aspects}


def default_path():
    """assets/astro.dat of the repository this script lies in."""
    here = os.path.dirname(os.path.abspath(__file__))
    return os.path.join(os.path.dirname(here), "assets", "astro.dat")
