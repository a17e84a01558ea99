#!/usr/bin/env python3
"""Writes assets/astro.dat with orbital elements converted from a published table.

Source: E. M. Standish, "Keplerian Elements for Approximate Positions of the Major
Planets", JPL Solar System Dynamics, Table 1: elements and their rates for
1800 AD - 2050 AD, with respect to the mean ecliptic and equinox of J2000. The
values are given at J2000 (JD 2451545.0) with rates per Julian century.

The chart computation wants each element as value + rate * T, with T in Julian
centuries since 1950 January 1, 0h, and longitudes counted from the equinox of
date. The conversion:
  - T_J2000 = T_1950 - 0.5, so the value at 1950 is value_J2000 - 0.5 * rate;
  - the longitudes of the node and of perihelion move to the equinox of date by
    adding the general precession, 1.396971 degrees per century, to their rates
    (their 1950 values take the same -0.5 * rate with that rate);
  - the mean anomaly is the mean longitude minus the longitude of perihelion.
    The difference of two longitudes is the same in either frame, so both are
    taken in the J2000 frame, before the precession is added.
Body 1 carries the orbit of the Earth-Moon barycentre (the Sun is placed
opposite it). The table's small time difference between TDB and UT is ignored.

Usage (from anywhere; standard library only):
  tools/standish_to_1950.py [--output FILE] [--reference REF.csv]
--reference takes the Swiss Ephemeris CSV of tools/ephemeris_reference and
prints the worst geocentric error of each body with these elements.
"""

import argparse
import sys

import astro_dat

GENERAL_PRECESSION = 1.396971  # degrees per Julian century

# Table 1: a (AU), e, I (deg), L (deg), long.peri. (deg), long.node (deg);
# the second row of each body holds the rates per century.
STANDISH_TABLE_1 = {
    "EM Bary": ((1.00000261, 0.01671123, -0.00001531, 100.46457166, 102.93768193, 0.0),
                (0.00000562, -0.00004392, -0.01294668, 35999.37244981, 0.32327364, 0.0)),
    "Mercury": ((0.38709927, 0.20563593, 7.00497902, 252.25032350, 77.45779628, 48.33076593),
                (0.00000037, 0.00001906, -0.00594749, 149472.67411175, 0.16047689,
                 -0.12534081)),
    "Venus": ((0.72333566, 0.00677672, 3.39467605, 181.97909950, 131.60246718, 76.67984255),
              (0.00000390, -0.00004107, -0.00078890, 58517.81538729, 0.00268329, -0.27769418)),
    "Mars": ((1.52371034, 0.09339410, 1.84969142, -4.55343205, -23.94362959, 49.55953891),
             (0.00001847, 0.00007882, -0.00813131, 19140.30268499, 0.44441088, -0.29257343)),
    "Jupiter": ((5.20288700, 0.04838624, 1.30439695, 34.39644051, 14.72847983, 100.47390909),
                (-0.00011607, -0.00013253, -0.00183714, 3034.74612775, 0.21252668,
                 0.20469106)),
    "Saturn": ((9.53667594, 0.05386179, 2.48599187, 49.95424423, 92.59887831, 113.66242448),
               (-0.00125060, -0.00050991, 0.00193609, 1222.49362201, -0.41897216,
                -0.28867794)),
    "Uranus": ((19.18916464, 0.04725744, 0.77263783, 313.23810451, 170.95427630, 74.01692503),
               (-0.00196176, -0.00004397, -0.00242939, 428.48202785, 0.40805281, 0.04240589)),
    "Neptune": ((30.06992276, 0.00859048, 1.77004347, -55.12002969, 44.96476227,
                 131.78422574),
                (0.00026291, 0.00005105, 0.00035372, 218.45945325, -0.32241464,
                 -0.00508664)),
    "Pluto": ((39.48211675, 0.24882730, 17.14001206, 238.92903833, 224.06891629,
               110.30393684),
              (-0.00031596, 0.00005170, 0.00004818, 145.20780515, -0.04062942,
               -0.01183482)),
}

# Body number in astro.dat of each row of the table.
BODY_ROWS = {1: "EM Bary", 3: "Mercury", 4: "Venus", 5: "Mars", 6: "Jupiter",
             7: "Saturn", 8: "Uranus", 9: "Neptune", 10: "Pluto"}


def convert(row):
    """The eleven numbers of astro.dat from one body's J2000 values and rates."""
    (a, e, incl, mean_lon, peri, node), (da, de, dincl, dmean_lon, dperi, dnode) = row
    at_1950 = lambda value, rate: value - 0.5 * rate
    # Mean anomaly from two longitudes of the same (J2000) frame.
    anomaly, danomaly = mean_lon - peri, dmean_lon - dperi
    dnode_of_date = dnode + GENERAL_PRECESSION
    dperi_of_date = dperi + GENERAL_PRECESSION
    # The semi-major axis has no rate in astro.dat: it keeps its 1950 value
    # (the rates change it by less than 1e-4 relative over two centuries).
    # Angles at 1950 are written in [0, 360); the program reduces them anyway.
    angle = lambda value, rate: at_1950(value, rate) % 360
    return {
        "a": at_1950(a, da),
        "e0": at_1950(e, de), "e1": de,
        "i0": at_1950(incl, dincl), "i1": dincl,
        "node0": angle(node, dnode_of_date), "node1": dnode_of_date,
        "peri0": angle(peri, dperi_of_date), "peri1": dperi_of_date,
        "M0": angle(anomaly, danomaly), "M1": danomaly,
    }


def converted_elements():
    return {b: convert(STANDISH_TABLE_1[name]) for b, name in BODY_ROWS.items()}


NOTES = [
    "Orbital elements for 1950 January 1, 0h UT, equinox of date:",
    "E. M. Standish, Keplerian Elements for Approximate Positions of the Major Planets (JPL),",
    "Table 1 (1800-2050), converted by tools/standish_to_1950.py.",
]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--output", default=astro_dat.default_path(),
                        help="file to write (default: the repository's assets/astro.dat)")
    parser.add_argument("--reference", help="Swiss Ephemeris CSV to measure the errors against")
    args = parser.parse_args()

    elements = converted_elements()
    text = astro_dat.format_file(astro_dat.default_contents(elements), NOTES)
    astro_dat.write_file(args.output, text)
    print("wrote %s" % args.output)

    if args.reference:
        import chart_model
        reference = chart_model.read_csv(args.reference)
        chart_model.print_errors(elements, reference)
    return 0


if __name__ == "__main__":
    sys.exit(main())
