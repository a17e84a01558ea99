#!/usr/bin/python3
"""Fits the 1950 orbital elements of assets/astro.dat to the Swiss Ephemeris.

Needs Debian's numpy and scipy (never the build or the tests):
  sudo apt-get install python3-numpy python3-scipy
and the reference tool, built with
  cmake -B build-tools -DZODIVEX_BUILD_TOOLS=ON && cmake --build build-tools --target ephemeris_reference
Then, from anywhere:
  /usr/bin/python3 tools/fit_elements.py --tool build-tools/bin/ephemeris_reference
fits, writes assets/astro.dat (only the orbital elements change; everything else
of the file is kept), and checks the result with the program's own computation.
  /usr/bin/python3 tools/fit_elements.py --tool ... --check-only
only compares this script's model with the program's and prints the errors of
the current file.

Model: exactly the program's (tools/chart_model.py, a copy of
ephemeris/chart.cpp, checked against it here to 1e-9 degrees). Reference:
Moshier's ephemeris in the Swiss Ephemeris, geocentric longitudes of date at
some 67000 moments 1900-2100 (every 1579 minutes).

Method, starting from the Standish table as tools/standish_to_1950.py converts it:
  1. The Earth (body 1) on the Sun's longitude, its six changing elements (the
     semi-major axis, inclination and node stay: the Sun's longitude hardly
     depends on them). The Earth serves two masters: the Sun that the chart
     shows is apparent (20" of aberration behind its geometric place, plus
     nutation), while every planet's geocentric place wants the Earth where it
     truly is: an Earth shifted by those 20" moves Venus and Mars near the
     Earth by 20" times 1 AU over their distance. The fit therefore minimises
     the larger of the Sun's apparent error and its error against the geometric
     longitude from the mean equinox of date; that came out better for the Sun
     and for every planet than either alone.
  2. Each planet with the Earth fixed, all eleven numbers.
Both minimise the worst longitude error over 1900-2100 (minimax, by sequential
linear programming in a trust region; the Earth from its least-squares solution,
the planets from the published values). A planet's fit is held to bounds: its
worst latitude error stays that of the published elements (longitudes alone
leave the node and inclination free to wander), and its worst longitude error
over 1800-1900 and over 2100-2200 stays within its accuracy target over
1900-2100, or within the published elements' worst there where that is larger,
so the fit cannot trade the neighbouring centuries away. The bounded problem has
local minima, so each planet starts twice (see fit_planet). The whole run takes
about ten minutes on eight cores.
"""

import argparse
import multiprocessing
import os
import subprocess
import sys
import tempfile

import numpy as np
from scipy.optimize import least_squares, linprog

import astro_dat
import chart_model as cm
import standish_to_1950

EARTH_FREE = ["e0", "e1", "peri0", "peri1", "M0", "M1"]
PLANET_FREE = astro_dat.ELEMENT_NAMES

# Shape of the trust region: a typical size of a change of each number.
STEP = {"a": 1e-5, "e0": 1e-4, "e1": 1e-4, "i0": 1e-3, "i1": 1e-3, "node0": 0.1,
        "node1": 0.1, "peri0": 0.01, "peri1": 0.01, "M0": 0.01, "M1": 0.01}

# The accuracy each planet must reach over 1900-2100 (arcminutes).
TARGETS = {3: 2, 4: 2, 5: 4, 6: 12, 7: 15, 8: 5, 9: 3, 10: 3}

MODEL_TOLERANCE = 1e-9  # degrees, this script's model against the program's


class NumpyOps:
    sin = staticmethod(np.sin)
    cos = staticmethod(np.cos)
    atan = staticmethod(np.arctan)
    sqrt = staticmethod(np.sqrt)
    floor = staticmethod(np.floor)
    fabs = staticmethod(np.fabs)
    where = staticmethod(np.where)


def read_reference(path):
    with open(path) as f:
        header = f.readline().strip().split(",")
    data = np.loadtxt(path, delimiter=",", skiprows=1, ndmin=2)
    columns = {name: data[:, n] for n, name in enumerate(header)}
    columns["T"] = columns["days"] / 36525
    return columns


def run_tool(tool, args, path):
    with open(path, "w") as out:
        subprocess.run([tool] + args, stdout=out, check=True)


# --- residuals --------------------------------------------------------------


def sun_errors(earth_elements, ref, column="Sun_lon"):
    earth = cm.Earth(earth_elements, ref["T"], NumpyOps)
    return cm.angle_difference(earth.sun_longitude, ref[column]) * 60


def planet_errors(b, elements, earth_elements, ref):
    """Longitude and latitude errors of planet b in arcminutes."""
    earth = cm.Earth(earth_elements, ref["T"], NumpyOps)
    lon, lat, _ = cm.planet(elements, earth, ref["T"], NumpyOps)
    name = cm.PLANETS[b]
    return (cm.angle_difference(lon, ref[name + "_lon"]) * 60,
            (lat - ref[name + "_lat"]) * 60)


# --- minimax by sequential linear programming -------------------------------


def minimax(blocks, x0, step, max_iterations=400):
    """Minimises the largest |r| of the objective blocks, keeping each bounded
    block's largest |r| within its bound.

    blocks: list of (function of x giving residuals, bound or None for the
    objective). Each step solves the linearised problem over the residuals that
    are within a factor two of their limit, in a box of half-width delta * step.
    """
    x = np.array(x0, float)
    n = len(x)
    step = np.asarray(step, float)

    def evaluate(x):
        return [f(x) for f, _ in blocks]

    def merit(rs):
        obj = max(np.abs(r).max() for r, (_, bound) in zip(rs, blocks) if bound is None)
        excess = max([np.abs(r).max() - bound for r, (_, bound) in zip(rs, blocks)
                      if bound is not None] + [0.0])
        return obj, max(excess, 0.0)

    rs = evaluate(x)
    obj, excess = merit(rs)
    delta = 0.5
    for _ in range(max_iterations):
        h = 1e-7 * step
        shifted = [evaluate(x + h[j] * np.eye(n)[j]) for j in range(n)]
        rows, rhs = [], []
        for k, ((_, bound), r) in enumerate(zip(blocks, rs)):
            limit = obj if bound is None else bound
            rows_k = np.abs(r) > 0.5 * limit
            J = np.stack([(shifted[j][k][rows_k] - r[rows_k]) / h[j] * step[j]
                          for j in range(n)], axis=1)
            t_column = np.full((rows_k.sum(), 1), -1.0 if bound is None else 0.0)
            rows += [np.hstack([J, t_column]), np.hstack([-J, t_column])]
            if bound is None:
                rhs += [-r[rows_k], r[rows_k]]
            else:
                rhs += [bound - r[rows_k], bound + r[rows_k]]
        c = np.zeros(n + 1)
        c[-1] = 1
        sol = linprog(c, A_ub=np.vstack(rows), b_ub=np.concatenate(rhs),
                      bounds=[(-delta, delta)] * n + [(0, None)], method="highs")
        if sol.status != 0:
            delta /= 4
            if delta < 1e-8:
                break
            continue
        trial = x + sol.x[:n] * step
        rs_trial = evaluate(trial)
        obj_trial, excess_trial = merit(rs_trial)
        if obj_trial + 10 * excess_trial < obj + 10 * excess:
            gain = obj - obj_trial
            predicted = obj - sol.x[-1]
            x, rs, obj, excess = trial, rs_trial, obj_trial, excess_trial
            if gain > 0.5 * predicted:
                delta = min(2 * delta, 64.0)
            if 0 <= gain < 1e-7 * obj:
                break
        else:
            delta /= 4
            if delta < 1e-8:
                break
    return x


# --- the fits ---------------------------------------------------------------


def fit_earth(start, ref):
    names = EARTH_FREE
    base = dict(start)

    def elements(x):
        el = dict(base)
        el.update(zip(names, x))
        return el

    apparent = lambda x: sun_errors(elements(x), ref, "Sun_lon")
    mean = lambda x: sun_errors(elements(x), ref, "Sun_mean_lon")
    both = lambda x: np.concatenate([apparent(x), mean(x)])
    x0 = [base[k] for k in names]
    ls = least_squares(both, x0, x_scale="jac", method="lm")
    x = minimax([(apparent, None), (mean, None)], ls.x, [STEP[k] for k in names])
    return elements(x)


def fit_planet(args):
    b, start, earth, ref, before, after = args
    names = PLANET_FREE
    elements = lambda x: dict(zip(names, x))
    lon_error = lambda x, r: planet_errors(b, elements(x), earth, r)[0]
    lat_error = lambda x, r: planet_errors(b, elements(x), earth, r)[1]
    x0 = [start[k] for k in names]
    bound = lambda r: max(np.abs(lon_error(x0, r)).max(), TARGETS[b])
    in_range = [(lambda x: lon_error(x, ref), None),
                (lambda x: lat_error(x, ref), np.abs(lat_error(x0, ref)).max())]
    either_side = [(lambda x: lon_error(x, before), bound(before)),
                   (lambda x: lon_error(x, after), bound(after))]
    step = [STEP[k] * (start["a"] if k == "a" else 1) for k in names]
    # The bounded problem has local minima: start it both from the published
    # elements and from the fit without the centuries either side, and keep the
    # better result that holds every bound.
    candidates = [minimax(in_range + either_side, x0, step)]
    free = minimax(in_range, x0, step)
    candidates.append(minimax(in_range + either_side, free, step))
    blocks = in_range + either_side

    def score(x):
        excess = max(np.abs(f(x)).max() - bound for f, bound in blocks if bound is not None)
        return (excess > 1e-6, np.abs(lon_error(x, ref)).max())

    return b, elements(min(candidates, key=score))


def check_range(elements):
    """Every position stays finite over the calendar's years 1 to 9999."""
    days = np.linspace(-711858.0, 2940200.0, 20001)
    result = cm.chart(elements, days, NumpyOps)
    for b, (lon, lat, _) in result.items():
        if not (np.all(np.isfinite(lon)) and np.all(np.isfinite(lat))):
            raise SystemExit("error: %s leaves the model between years 1 and 9999"
                             % cm.BODIES[b])
    for b, el in elements.items():
        if b == 2:
            continue
        e = el["e0"] + el["e1"] * days / 36525
        if not np.all(np.abs(e) < 0.9):
            raise SystemExit("error: the eccentricity of body %d leaves (-0.9, 0.9)" % b)


# --- reports ----------------------------------------------------------------


def longitude_errors(elements, ref):
    """{body: |error| array in arcminutes} of bodies 1..11."""
    result = cm.chart(elements, ref["days"], NumpyOps)
    return {b: np.abs(cm.angle_difference(result[b][0], ref[name + "_lon"])) * 60
            for b, name in cm.BODIES.items()}


def print_table(title, columns, refs):
    """Worst longitude error per body for each set of elements and reference."""
    print(title)
    print("%-8s" % "body" + "".join("%22s" % label for label, _, _ in columns))
    errors = [(longitude_errors(el, refs[r]), refs[r]) for _, el, r in columns]
    for b, name in cm.BODIES.items():
        cells = []
        for e, ref in errors:
            worst = int(np.argmax(e[b]))
            cells.append("%7.3f' %s" % (e[b][worst], cm.date_text(ref["minutes"][worst])[:10]))
        print("%-8s" % name + "".join("%22s" % c for c in cells))


def compare_with_program(elements, model_csv):
    """Largest differences between this script's model and the program's."""
    program = read_reference(model_csv)
    result = cm.chart(elements, program["days"], NumpyOps)
    worst, marks = 0.0, 0
    for b, name in cm.BODIES.items():
        lon, lat, mark = result[b]
        worst = max(worst, np.abs(cm.angle_difference(lon, program[name + "_lon"])).max())
        worst = max(worst, np.abs(lat - program[name + "_lat"]).max())
        marks += int(np.sum(np.asarray(mark) != program[name + "_mark"]))
    return worst, marks


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--tool", required=True, help="the ephemeris_reference program")
    parser.add_argument("--output", default=astro_dat.default_path(),
                        help="astro.dat to rewrite (default: the repository's assets/astro.dat)")
    parser.add_argument("--check-only", action="store_true",
                        help="compare the models and print the errors of the current file")
    parser.add_argument("--work", help="folder for the reference CSVs (default: temporary)")
    args = parser.parse_args()
    np.seterr(all="ignore")

    work = args.work or tempfile.mkdtemp(prefix="zodivex-fit-")
    os.makedirs(work, exist_ok=True)
    paths = {"in": os.path.join(work, "swe_1900_2100.csv"),
             "before": os.path.join(work, "swe_1800_1899.csv"),
             "after": os.path.join(work, "swe_2101_2200.csv")}
    spans = {"in": ["1900", "2100", "1579"], "before": ["1800", "1899", "4999"],
             "after": ["2101", "2200", "4999"]}
    for key, path in paths.items():
        if not os.path.exists(path):
            print("reference %s ..." % path, flush=True)
            first, last, step = spans[key]
            run_tool(args.tool, ["swe", "--from", first, "--to", last, "--step", step], path)
    refs = {key: read_reference(path) for key, path in paths.items()}

    contents = (astro_dat.read_contents(args.output) if os.path.exists(args.output)
                else astro_dat.default_contents(standish_to_1950.converted_elements()))
    published = standish_to_1950.converted_elements()
    published[2] = contents["elements"][2]

    if not args.check_only:
        print("fitting the Earth on the Sun ...", flush=True)
        fitted = {1: fit_earth(published[1], refs["in"]), 2: contents["elements"][2]}
        print("fitting the planets ...", flush=True)
        jobs = [(b, published[b], fitted[1], refs["in"], refs["before"], refs["after"])
                for b in cm.PLANETS]
        with multiprocessing.Pool(len(jobs)) as pool:
            for b, el in pool.imap_unordered(fit_planet, jobs):
                fitted[b] = el
                print("  %s done" % cm.PLANETS[b], flush=True)
        check_range(fitted)
        contents["elements"] = fitted
        notes = [
            "Orbital elements for 1950 January 1, 0h UT, equinox of date: E. M. Standish,",
            "Keplerian Elements for Approximate Positions of the Major Planets (JPL), Table 1,",
            "converted by tools/standish_to_1950.py, then fitted to the Swiss Ephemeris",
            "over 1900-2100 by tools/fit_elements.py.",
        ]
        astro_dat.write_file(args.output, astro_dat.format_file(contents, notes))
        print("wrote %s" % args.output)

    # What the program computes from the file as written.
    shipped = astro_dat.read_contents(args.output)["elements"]
    model_csv = os.path.join(work, "model_1900_2100.csv")
    run_tool(args.tool, ["model", os.path.dirname(os.path.abspath(args.output)),
                         "--step", "1579"], model_csv)
    difference, marks = compare_with_program(shipped, model_csv)
    print("this model against the program: %.3g degrees at most, %d marks differ"
          % (difference, marks))
    print()
    columns = [("published 1900-2100", published, "in"), ("fitted 1900-2100", shipped, "in"),
               ("published 1800s", published, "before"), ("fitted 1800s", shipped, "before"),
               ("published 2100s", published, "after"), ("fitted 2100s", shipped, "after")]
    print_table("worst longitude error against the Swiss Ephemeris (arcminutes, date)",
                columns, refs)
    sun = sun_errors(shipped[1], refs["in"], "Sun_mean_lon")
    print("Sun against its geometric longitude from the mean equinox: %.3f'" % np.abs(sun).max())
    if difference > MODEL_TOLERANCE or marks:
        print("error: this script's model no longer matches the program", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
