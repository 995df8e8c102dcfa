#!/usr/bin/env python3
"""Writes the browser build's icons into web/icons/: icon-192.png and icon-512.png for the web app
manifest (a phone's home screen and splash) and favicon.ico for the browser's tab. The picture is
a tombstone under a full moon on the night-green of the game's graveyard, drawn from shapes with
four-by-four supersampling. Everything that matters sits inside the middle 80% circle, so a phone
that cuts the icon to a circle or a rounded square (a "maskable" icon) keeps all of it. Plain
python3, no packages: run from the repository root after changing the picture:

    python3 tools/web_icons.py
"""
import math
import struct
import zlib

OUTPUT_FOLDER = "web/icons"
SUPERSAMPLES = 4

# Colours of the game's night (red, green, blue).
BACKGROUND = (14, 26, 20)
GLOW = (32, 58, 40)
MOON = (226, 232, 196)
STONE = (118, 126, 122)
STONE_SHADE = (84, 92, 88)
CARVING = (40, 46, 44)
GRASS = (46, 92, 44)
EYES = (150, 230, 90)


def inside_rounded_top_slab(x, y, left, right, top, bottom):
    """A tombstone's outline: a rectangle with a half-disc on top."""
    if x < left or x > right or y > bottom:
        return False
    radius = (right - left) / 2
    centre_x = left + radius
    arch_y = top + radius
    if y >= arch_y:
        return True
    return (x - centre_x) ** 2 + (y - arch_y) ** 2 <= radius * radius


def colour_at(x, y):
    """The icon's colour at (x, y), both in 0..1 with y downwards."""
    distance_from_centre = math.hypot(x - 0.5, y - 0.5)
    colour = BACKGROUND
    # A soft glow in the middle keeps the stone apart from a dark home screen.
    if distance_from_centre < 0.45:
        colour = mix(GLOW, BACKGROUND, distance_from_centre / 0.45)
    if math.hypot(x - 0.66, y - 0.30) < 0.12:
        colour = MOON
    if inside_rounded_top_slab(x, y, 0.32, 0.62, 0.28, 0.78):
        colour = STONE_SHADE if x > 0.56 else STONE
        # A carved cross.
        if (0.455 <= x <= 0.485 and 0.38 <= y <= 0.62) or (0.40 <= x <= 0.54 and 0.44 <= y <= 0.47):
            colour = CARVING
    # Two eyes watching from behind the stone.
    for eye_x in (0.68, 0.74):
        if math.hypot((x - eye_x) * 1.4, y - 0.62) < 0.018:
            colour = EYES
    # A mound of grass in front, its top a gentle curve.
    if y > 0.74 + 0.03 * math.cos((x - 0.5) * 5.0) and distance_from_centre < 0.40:
        colour = GRASS
    return colour


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def render(size):
    rows = []
    for row in range(size):
        line = bytearray([0])  # PNG filter: none
        for column in range(size):
            total = [0.0, 0.0, 0.0]
            for sy in range(SUPERSAMPLES):
                for sx in range(SUPERSAMPLES):
                    colour = colour_at((column + (sx + 0.5) / SUPERSAMPLES) / size,
                                       (row + (sy + 0.5) / SUPERSAMPLES) / size)
                    for i in range(3):
                        total[i] += colour[i]
            line += bytes(round(c / SUPERSAMPLES ** 2) for c in total)
        rows.append(bytes(line))
    return png(size, b"".join(rows))


def png(size, raw_rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)  # 8-bit RGB
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(raw_rows, 9)) + chunk(b"IEND", b""))


def ico(png_bytes, size):
    """An .ico holding one PNG image, as every current browser reads it."""
    header = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(png_bytes), 6 + 16)
    return header + entry + png_bytes


def main():
    for size in (192, 512):
        with open(f"{OUTPUT_FOLDER}/icon-{size}.png", "wb") as f:
            f.write(render(size))
    with open(f"{OUTPUT_FOLDER}/favicon.ico", "wb") as f:
        f.write(ico(render(32), 32))


if __name__ == "__main__":
    main()
