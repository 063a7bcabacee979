#!/usr/bin/env python3
"""Draws the program's artwork: the brand logo (brand_logo.png, 1254 x 1254,
32-bit RGBA) and the application icon (sorvader.ico, 16 to 256 pixels).

The picture is a disk platter with its hub and a read arm on a rounded tile
that runs from teal to blue.  Every shape is a signed distance, so one
description renders sharp at every size.  Only the Python standard library
is needed; the outputs are committed, so the build never runs this script:

    python3 resources/make_artwork.py resources
"""
import math
import os
import struct
import sys
import zlib

TOP = (20, 184, 166)      # tile colour at the top
BOTTOM = (37, 99, 235)    # tile colour at the bottom
WHITE = (255, 255, 255)


def rounded_square(x, y, half, radius):
    qx = abs(x) - half + radius
    qy = abs(y) - half + radius
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    return outside + min(max(qx, qy), 0.0) - radius


def segment(x, y, ax, ay, bx, by):
    px, py = x - ax, y - ay
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, (px * dx + py * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - dx * t, py - dy * t)


def coverage(distance, pixel):
    """Share of a pixel inside a shape whose edge is `distance` away."""
    return max(0.0, min(1.0, 0.5 - distance / pixel))


def over(base, color, alpha):
    return tuple(b + (c - b) * alpha for b, c in zip(base, color))


def pixel_at(u, v, pixel):
    """RGBA of the point (u, v) in [-0.5, 0.5]^2 for a pixel `pixel` wide."""
    tile = coverage(rounded_square(u, v, 0.47, 0.2), pixel)
    if tile <= 0.0:
        return (0, 0, 0, 0)
    shade = v + 0.5
    rgb = tuple(t + (b - t) * shade for t, b in zip(TOP, BOTTOM))
    # Platter: a ring, with a faint disc inside it.
    ring = abs(math.hypot(u, v + 0.02) - 0.27) - 0.045
    rgb = over(rgb, WHITE, 0.16 * coverage(math.hypot(u, v + 0.02) - 0.27, pixel))
    rgb = over(rgb, WHITE, coverage(ring, pixel))
    # Hub.
    rgb = over(rgb, WHITE, coverage(math.hypot(u, v + 0.02) - 0.065, pixel))
    # Read arm from the corner towards the platter, with its pivot.
    arm = segment(u, v, 0.3, -0.3, 0.08, -0.08) - 0.035
    rgb = over(rgb, WHITE, 0.92 * coverage(arm, pixel))
    rgb = over(rgb, WHITE, coverage(math.hypot(u - 0.3, v + 0.3) - 0.06, pixel))
    return tuple(int(round(c)) for c in rgb) + (int(round(255 * tile)),)


def render(size):
    rows = []
    pixel = 1.0 / size
    for y in range(size):
        v = (y + 0.5) / size - 0.5
        rows.append([pixel_at((x + 0.5) / size - 0.5, v, pixel) for x in range(size)])
    return rows


def png_bytes(rows):
    height, width = len(rows), len(rows[0])
    raw = bytearray()
    for row in rows:
        raw.append(0)
        for rgba in row:
            raw.extend(rgba)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    # Colour type 6: RGBA, 8 bits a channel (decoders give 32 bits a pixel).
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) +
            chunk(b"IEND", b""))


def dib_bytes(rows):
    """An icon image as a 32-bit DIB with its AND mask (bottom-up rows)."""
    height, width = len(rows), len(rows[0])
    header = struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = bytearray()
    for row in reversed(rows):
        for r, g, b, a in row:
            pixels.extend((b, g, r, a))
    mask_stride = ((width + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(rows):
        bits = bytearray(mask_stride)
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask.extend(bits)
    return header + bytes(pixels) + bytes(mask)


def ico_bytes(sizes):
    images = []
    for size in sizes:
        rows = render(size)
        # Large entries as PNG, as the system expects of 256-pixel icons.
        images.append((size, png_bytes(rows) if size >= 256 else dib_bytes(rows)))
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in images:
        dimension = 0 if size >= 256 else size
        out += struct.pack("<BBBBHHII", dimension, dimension, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    for _, data in images:
        out += data
    return out


def main():
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(out_dir, "sorvader.ico"), "wb") as icon:
        icon.write(ico_bytes([16, 20, 24, 32, 40, 48, 64, 256]))
    with open(os.path.join(out_dir, "brand_logo.png"), "wb") as logo:
        logo.write(png_bytes(render(1254)))


if __name__ == "__main__":
    main()
