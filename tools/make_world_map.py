#!/usr/bin/env python3
"""Draws assets/world.png, the 180 x 90 land-and-sea map of the place picker.

The map is plate carree at 2 degrees a pixel: pixel column x covers longitudes
-180 + 2x to -178 + 2x, pixel row y covers latitudes 90 - 2y down to 88 - 2y. Land is
dark grey (128,128,128), sea and lakes light grey (192,192,192), nothing else.

Coastlines: GSHHG (Global Self-consistent, Hierarchical, High-resolution Geography,
P. Wessel and W. H. F. Smith), low resolution, LGPL-3+, read through GMT.
Needs the Debian packages gmt and gmt-gshhg-low (only for running this script; the
program uses the committed picture):
    apt-get install gmt gmt-gshhg-low
    tools/make_world_map.py [--out assets/world.png] [--threshold 0.4]

A cell is land when its centre lies on land or when land covers at least the
threshold share of it (sampled on a 5 arc-minute grid, 24 x 24 samples a cell). The
default of 0.4 keeps narrow islands such as Britain, Japan and New Zealand in one
piece without swelling the coasts; lakes large enough to show (the Caspian, the Great
Lakes) stay water.
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import png_file  # noqa: E402

WIDTH, HEIGHT = 180, 90
SAMPLES = 24  # 5 arc-minute samples along one side of a 2-degree cell
LAND = (128, 128, 128)
SEA = (192, 192, 192)


def land_mask(gmt, workdir, increment, columns, rows):
    """Runs gmt grdlandmask on the whole globe; returns rows of 0/1, top row first.

    GMT runs inside workdir, so its history file stays out of the source tree.
    """
    grid = os.path.join(workdir, "mask.nc")
    subprocess.run(
        [gmt, "grdlandmask", "-R-180/180/-90/90", f"-I{increment}", "-r", "-Dl",
         "-N0/1/0/1/0", f"-G{grid}"],
        check=True, cwd=workdir)
    # Values only, top-left first, one signed byte each.
    out = subprocess.run([gmt, "grd2xyz", grid, "-ZTLc"], check=True,
                         stdout=subprocess.PIPE, cwd=workdir).stdout
    if len(out) != columns * rows:
        raise RuntimeError(f"grdlandmask gave {len(out)} values, expected {columns * rows}")
    return [out[r * columns:(r + 1) * columns] for r in range(rows)]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(here, "..", "assets", "world.png"))
    parser.add_argument("--threshold", type=float, default=0.4,
                        help="share of a cell that makes it land (default 0.4)")
    args = parser.parse_args()

    gmt = shutil.which("gmt")
    if gmt is None:
        sys.exit("make_world_map: gmt not found; install the packages gmt and gmt-gshhg-low")

    with tempfile.TemporaryDirectory() as workdir:
        fine = land_mask(gmt, workdir, "5m", WIDTH * SAMPLES, HEIGHT * SAMPLES)
        centres = land_mask(gmt, workdir, "2", WIDTH, HEIGHT)

    need = args.threshold * SAMPLES * SAMPLES
    pixels = []
    for y in range(HEIGHT):
        band = fine[y * SAMPLES:(y + 1) * SAMPLES]
        row = []
        for x in range(WIDTH):
            count = sum(sum(line[x * SAMPLES:(x + 1) * SAMPLES]) for line in band)
            row.append(1 if centres[y][x] or count >= need else 0)
        pixels.append(row)

    png_file.write_palette(os.path.normpath(args.out), [SEA, LAND], pixels)
    land = sum(map(sum, pixels))
    print(f"{os.path.normpath(args.out)}: {WIDTH} x {HEIGHT}, {land} land cells")


if __name__ == "__main__":
    main()
