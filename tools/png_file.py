"""Minimal PNG writer for the asset scripts: palette, RGB and RGBA images, 8 bits a sample.

Only the standard library is used (zlib, struct), so the scripts run on a bare Python 3.
"""

import os
import struct
import zlib


def _chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def _write(path, width, height, color_type, rows, extra_chunks=()):
    raw = b"".join(b"\x00" + bytes(row) for row in rows)
    if len(rows) != height:
        raise ValueError(f"{path}: {len(rows)} rows for a height of {height}")
    header = struct.pack(">IIBBBBB", width, height, 8, color_type, 0, 0, 0)
    png = b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", header)
    for kind, data in extra_chunks:
        png += _chunk(kind, data)
    png += _chunk(b"IDAT", zlib.compress(raw, 9)) + _chunk(b"IEND", b"")
    # Write beside the target and rename, so a failed run never leaves half a file.
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(png)
    os.replace(tmp, path)


def write_palette(path, palette, pixels):
    """pixels: rows of palette indexes; palette: list of (r, g, b)."""
    width = len(pixels[0])
    for row in pixels:
        if len(row) != width or any(not 0 <= i < len(palette) for i in row):
            raise ValueError(f"{path}: ragged row or index outside the palette")
    plte = b"".join(bytes(c) for c in palette)
    _write(path, width, len(pixels), 3, pixels, [(b"PLTE", plte)])


def write_rgb(path, pixels):
    """pixels: rows of (r, g, b) tuples."""
    rows = [[v for px in row for v in px] for row in pixels]
    _write(path, len(pixels[0]), len(pixels), 2, rows)


def write_rgba(path, pixels):
    """pixels: rows of (r, g, b, a) tuples, straight (not premultiplied) alpha."""
    rows = [[v for px in row for v in px] for row in pixels]
    _write(path, len(pixels[0]), len(pixels), 6, rows)
