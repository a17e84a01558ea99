"""The chart computation's model of the Sun, planets, Moon and node, in Python.

A step-for-step copy of ephemeris/chart.cpp (Keplerian ellipses with exactly five
fixed-point Kepler iterations, the Sun opposite the Earth, geocentric shift
without the Earth's z, the motion mark from the transverse relative speed; the
13-term Moon and the mean node), so that the element scripts measure and fit
exactly what the program computes. `ephemeris_reference model` prints the C++
results for comparison (see tools/README.md).

The functions work on floats with the math module (the default) and on numpy
arrays with an ops object such as fit_elements.NumpyOps.

Standard library only.
"""

import csv
import math


class MathOps:
    sin = staticmethod(math.sin)
    cos = staticmethod(math.cos)
    atan = staticmethod(math.atan)
    sqrt = staticmethod(math.sqrt)
    floor = staticmethod(math.floor)
    fabs = staticmethod(math.fabs)

    @staticmethod
    def where(condition, a, b):
        return a if condition else b


PI = 4 * math.atan(1.0)
DEG_TO_RAD = PI / 180
RAD_TO_DEG = 180 / PI
GAUSS_K = math.sqrt(0.0002959)

PLANETS = {3: "Mercury", 4: "Venus", 5: "Mars", 6: "Jupiter", 7: "Saturn",
           8: "Uranus", 9: "Neptune", 10: "Pluto"}
BODIES = {1: "Sun", 2: "Moon", **PLANETS, 11: "Node"}


def normalize360(x, ops=MathOps):
    return x - 360 * ops.floor(x / 360)


def arc_cos(x, ops=MathOps):
    """Inverse cosine in [0, pi] as the program computes it: pi/2 at 0."""
    safe = ops.where(x == 0, 1.0, x)
    rest = 1 - safe * safe
    r = ops.atan(ops.sqrt(ops.where(rest < 0, 0.0, rest)) / safe)
    r = ops.where(safe < 0, r + PI, r)
    r = ops.where(x >= 1, 0.0, ops.where(x <= -1, PI, r))
    return ops.where(x == 0, PI / 2, r)


def rect_to_spherical(x, y, z, ops=MathOps):
    """(longitude in [0, 2 pi), latitude, distance) of a vector off the z axis."""
    r = ops.sqrt(x * x + y * y + z * z)
    rho = ops.sqrt(x * x + y * y)
    lat = ops.atan(z / rho)
    j = 2 * ops.atan(y / (ops.fabs(x) + rho))
    lon = ops.where(x >= 0, ops.where(y < 0, j + 2 * PI, j), PI - j)
    return lon, lat, r


class Orbit:
    """Heliocentric position of one body and the values its daily motion needs."""

    def __init__(self, el, T, ops=MathOps):
        self.a = el["a"]
        self.e = el["e0"] + el["e1"] * T
        incl = DEG_TO_RAD * normalize360(el["i0"] + el["i1"] * T, ops)
        node = DEG_TO_RAD * normalize360(el["node0"] + el["node1"] * T, ops)
        peri = DEG_TO_RAD * normalize360(el["peri0"] + el["peri1"] * T, ops)
        M = DEG_TO_RAD * normalize360(el["M0"] + el["M1"] * T, ops)
        omega = peri - node
        E = M
        for _ in range(5):
            E = self.e * ops.sin(E) + M
        self.E = E
        xo = self.a * (ops.cos(E) - self.e)
        yo = self.a * ops.sqrt(1 - self.e * self.e) * ops.sin(E)
        x1 = ops.cos(omega) * xo - ops.sin(omega) * yo
        y1 = ops.sin(omega) * xo + ops.cos(omega) * yo
        y2 = y1 * ops.cos(incl)
        self.z = y1 * ops.sin(incl)
        self.X = ops.cos(node) * x1 - ops.sin(node) * y2
        self.Y = ops.sin(node) * x1 + ops.cos(node) * y2
        self.lon, self.lat, self.r = rect_to_spherical(self.X, self.Y, self.z, ops)


class Earth:
    """The Earth's orbit (body 1) with the speed values the planets' marks use."""

    def __init__(self, el, T, ops=MathOps):
        o = Orbit(el, T, ops)
        self.orbit = o
        self.sun_longitude = normalize360((o.lon + PI) * RAD_TO_DEG, ops)
        self.v = GAUSS_K * ops.sqrt(2 / o.r - 1)
        self.psi = arc_cos(GAUSS_K * o.e * ops.sin(o.E) / (self.v * o.r), ops)


def planet(el, earth, T, ops=MathOps):
    """Geocentric longitude (degrees), latitude (degrees) and motion mark
    (0 blank, 1 "R", 2 "D") of a planet."""
    p = Orbit(el, T, ops)
    e = earth.orbit
    lon, lat, dist = rect_to_spherical(p.X - e.X, p.Y - e.Y, p.z, ops)
    vp = GAUSS_K * ops.sqrt(2 / p.r - 1 / p.a)
    psi = arc_cos(GAUSS_K * math.sqrt(p.a) * p.e * ops.sin(p.E) / p.r / vp, ops)
    w = vp * ops.sin(psi + p.lon - lon) - earth.v * ops.sin(earth.psi + e.lon - lon)
    s = RAD_TO_DEG * w / dist
    mark = ops.where(ops.fabs(s) * dist < 0.01, 2, ops.where(s < 0, 1, 0))
    return normalize360(RAD_TO_DEG * lon, ops), lat * RAD_TO_DEG, mark


def moon_and_node(T, ops=MathOps):
    """Longitudes of the Moon and its mean node, degrees."""
    T2 = T * T
    Lm = 481267.882 * T + 64.3755 - 0.0022 * T2
    Mm = 477198.859 * T + 215.5315 + 0.009199998 * T2
    node = 12.1128 - 1934.1399 * T - 0.0021 * T2
    Ls = 36000.7692 * T + 280.6967 + 0.0003 * T2
    Ms = 35999.0496 * T + 358.0007 - 0.0002 * T2
    D2 = 2 * (Lm - Ls)
    F2 = 2 * (Lm - node)
    D = D2 / 2
    sin_deg = lambda x: ops.sin(x * PI / 180)
    lam = Lm
    for coefficient, argument in (
            (6.2889, Mm), (1.275, D2 - Mm), (0.6583, D2), (0.2136, 2 * Mm),
            (-0.1144, F2), (-0.1872, Ms), (0.0575, D2 - Mm - Ms), (0.0533, D2 + Mm),
            (0.0461, D2 - Ms), (0.0411, Mm - Ms), (-0.0339, D), (-0.0303, Mm + Ms),
            (0.0589, D2 - 2 * Mm)):
        lam = lam + coefficient * sin_deg(argument)
    return normalize360(lam, ops), normalize360(node, ops)


def chart(elements, days, ops=MathOps):
    """Longitude, latitude and mark of bodies 1..11 at days since 1950 (one
    moment, or an array of moments with numpy ops): {body: (lon, lat, mark)}."""
    T = days / 36525
    earth = Earth(elements[1], T, ops)
    out = {1: (earth.sun_longitude, 0.0, 0)}
    for b in PLANETS:
        out[b] = planet(elements[b], earth, T, ops)
    moon, node = moon_and_node(T, ops)
    out[2] = (moon, 0.0, 0)
    out[11] = (node, 0.0, 0)
    return out


# --- the reference ---------------------------------------------------------


def read_csv(path):
    """Columns of a CSV of ephemeris_reference, as lists of floats by name."""
    with open(path, newline="") as f:
        reader = csv.reader(f)
        header = next(reader)
        columns = [[] for _ in header]
        for row in reader:
            for column, value in zip(columns, row):
                column.append(float(value))
    return dict(zip(header, columns))


def angle_difference(a, b):
    """a - b in degrees, taken into [-180, 180)."""
    return (a - b + 180) % 360 - 180


def date_text(minutes):
    """'yyyy-mm-dd hh:mm UT' of minutes since 1950 January 1, 0h UT."""
    import datetime
    moment = datetime.datetime(1950, 1, 1) + datetime.timedelta(minutes=round(minutes))
    return moment.strftime("%Y-%m-%d %H:%M UT")


def worst_errors(elements, reference):
    """{body: (worst |error| in arcminutes, minutes of that moment, RMS)} of the
    geocentric longitudes against the reference."""
    worst = {b: (0.0, 0.0, 0.0) for b in BODIES}
    sums = {b: 0.0 for b in BODIES}
    minutes = reference["minutes"]
    for n, days in enumerate(reference["days"]):
        result = chart(elements, days)
        for b, name in BODIES.items():
            error = abs(angle_difference(result[b][0], reference[name + "_lon"][n])) * 60
            sums[b] += error * error
            if error > worst[b][0]:
                worst[b] = (error, minutes[n], 0.0)
    count = len(minutes)
    return {b: (w, m, math.sqrt(sums[b] / count)) for b, (w, m, _) in worst.items()}


def print_errors(elements, reference, errors=None):
    """Prints the worst and RMS longitude error of each body."""
    errors = errors or worst_errors(elements, reference)
    print("%d moments, %s to %s" % (len(reference["minutes"]),
                                    date_text(reference["minutes"][0]),
                                    date_text(reference["minutes"][-1])))
    print("%-8s %10s %10s   %s" % ("body", "worst'", "rms'", "worst at"))
    for b, name in BODIES.items():
        worst, minutes, rms = errors[b]
        print("%-8s %10.3f %10.3f   %s" % (name, worst, rms, date_text(minutes)))
