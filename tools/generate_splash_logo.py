#!/usr/bin/env python3
"""Draws the splash logo: a violet ring around a pendulum stroke and a beat dot,
written as assets/images/splash_logo.png (336 px wide) and splash_logo@2x.png.
Standard library only; the same output on every run."""

import math
import os
import struct
import zlib

ACCENT = (0x9B, 0x5D, 0xFF)
ACCENT_LIGHT = (0xB9, 0x8A, 0xFF)
WHITE = (0xFF, 0xFF, 0xFF)


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def coverage(distance, half_pixel):
    """Anti-aliased coverage of a shape edge at a signed distance (inside < 0)."""
    return max(0.0, min(1.0, 0.5 - distance / half_pixel / 2))


def blend(dst, colour, alpha):
    r, g, b, a = dst
    out_a = alpha + a * (1 - alpha)
    if out_a == 0:
        return (0.0, 0.0, 0.0, 0.0)
    mix = lambda s, d: (s * alpha + d * a * (1 - alpha)) / out_a
    return (mix(colour[0], r), mix(colour[1], g), mix(colour[2], b), out_a)


def draw(size):
    """The logo on a unit square, sampled at size x size pixels, as RGBA rows."""
    pixel = 1.0 / size
    rows = []
    for j in range(size):
        row = bytearray()
        y = (j + 0.5) * pixel
        for i in range(size):
            x = (i + 0.5) * pixel
            px = (0.0, 0.0, 0.0, 0.0)
            # Ring: violet, lighter towards the top.
            ring = abs(math.hypot(x - 0.5, y - 0.5) - 0.40) - 0.035
            shade = tuple(a + (b - a) * y for a, b in zip(ACCENT_LIGHT, ACCENT))
            px = blend(px, shade, coverage(ring, pixel))
            # Pendulum: a stroke from the pivot, leaning right, with its weight.
            arm = segment_distance(x, y, 0.5, 0.74, 0.64, 0.26) - 0.028
            px = blend(px, WHITE, coverage(arm, pixel))
            weight = math.hypot(x - 0.608, y - 0.37) - 0.055
            px = blend(px, WHITE, coverage(weight, pixel))
            # Base: the beat dot under the pivot.
            dot = math.hypot(x - 0.5, y - 0.74) - 0.06
            px = blend(px, ACCENT, coverage(dot, pixel))
            row += bytes(round(c) for c in px[:3]) + bytes([round(px[3] * 255)])
        rows.append(bytes(row))
    return rows


def write_png(path, size, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + row for row in rows)
    png = (b"\x89PNG\r\n\x1a\n"
           + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
           + chunk(b"IDAT", zlib.compress(raw, 9))
           + chunk(b"IEND", b""))
    with open(path, "wb") as out:
        out.write(png)


def main():
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "images")
    os.makedirs(folder, exist_ok=True)
    for name, size in (("splash_logo.png", 336), ("splash_logo@2x.png", 672)):
        write_png(os.path.join(folder, name), size, draw(size))


if __name__ == "__main__":
    main()
