#!/usr/bin/env python3
"""Writes the shot decal textures under assets/textures/ (run from the repository root).

bullet_hole.png: a dark hole with a soft scorched rim on a transparent ground.
blood_splat.png: an uneven red blot for floors under hit zombies.
blood_pool.png: the pool that spreads under a corpse.
aim.png (under assets/sprites/ui/): the aiming mark, a broken white ring round a dot, outlined.
coin.png (under assets/sprites/ui/): the coin of the counters, a gold disc with a raised rim, a
stamped inner ring and a light catching its upper left.
The shapes come from a fixed seed, so the files are the same on every run.
"""
import math
import random
import struct
import zlib

SIZE = 64


def write_png(path, pixels):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + bytes(row) for row in pixels)
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
                  + chunk(b"IEND", b""))


def ragged_radius(rng, lobes, wobble):
    phases = [(rng.uniform(0, 2 * math.pi), rng.uniform(0.5, 1.0)) for _ in range(lobes)]

    def radius(angle):
        return 1.0 + wobble * sum(w * math.sin((i + 2) * angle + p) for i, (p, w) in enumerate(phases)) / lobes

    return radius


def bullet_hole(rng):
    edge = ragged_radius(rng, 5, 0.35)
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            dx, dy = (x + 0.5) / SIZE * 2 - 1, (y + 0.5) / SIZE * 2 - 1
            d = math.hypot(dx, dy) / edge(math.atan2(dy, dx))
            if d < 0.22:
                rgba = (8, 6, 5, 255)
            elif d < 0.34:
                t = (d - 0.22) / 0.12
                rgba = (int(8 + 40 * t), int(6 + 34 * t), int(5 + 28 * t), 255)
            elif d < 0.95:
                t = (d - 0.34) / 0.61
                rgba = (40, 34, 28, int(200 * (1 - t) ** 1.6))
            else:
                rgba = (0, 0, 0, 0)
            row.extend(rgba)
        rows.append(row)
    return rows


def blood_splat(rng):
    """Dark, saturated blood with a near-black rim, so it stands off brick-red and rust floors as
    well as grey ones."""
    edge = ragged_radius(rng, 7, 0.6)
    drops = [(rng.uniform(-0.8, 0.8), rng.uniform(-0.8, 0.8), rng.uniform(0.05, 0.12)) for _ in range(8)]
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            dx, dy = (x + 0.5) / SIZE * 2 - 1, (y + 0.5) / SIZE * 2 - 1
            d = math.hypot(dx, dy) / (0.6 * edge(math.atan2(dy, dx)))
            drop = any(math.hypot(dx - cx, dy - cy) < r for cx, cy, r in drops)
            if d < 0.86:
                shade = 0.55 + 0.45 * d
                row.extend((int(150 * shade), 0, int(6 * shade), 245))
            elif d < 1.0 or drop:
                row.extend((40, 0, 2, 240))
            else:
                row.extend((0, 0, 0, 0))
        rows.append(row)
    return rows


def blood_pool(rng):
    """A round pool that spreads under a body: near black-red, a little lighter where it thins at
    the edge, one glint of light."""
    edge = ragged_radius(rng, 6, 0.25)
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            dx, dy = (x + 0.5) / SIZE * 2 - 1, (y + 0.5) / SIZE * 2 - 1
            d = math.hypot(dx, dy) / (0.92 * edge(math.atan2(dy, dx)))
            glint = math.hypot(dx + 0.25, dy + 0.3) < 0.09
            if d >= 1.0:
                row.extend((0, 0, 0, 0))
            elif glint:
                row.extend((150, 40, 40, 235))
            else:
                row.extend((int(70 + 60 * d * d), 0, 3, int(250 - 40 * d ** 4)))
        rows.append(row)
    return rows


def paint(pixel):
    """The texture whose pixel at (dx, dy), both from -1 to 1 across it, is pixel(dx, dy)."""
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            row.extend(pixel((x + 0.5) / SIZE * 2 - 1, (y + 0.5) / SIZE * 2 - 1))
        rows.append(row)
    return rows


def aim_mark():
    def pixel(dx, dy):
        d = math.hypot(dx, dy)
        angle = math.degrees(math.atan2(dy, dx)) % 90
        in_gap = 35 < angle < 55
        ring = abs(d - 0.72) < 0.07 and not in_gap
        ring_edge = abs(d - 0.72) < 0.12 and not (38 < angle < 52)
        dot, dot_edge = d < 0.08, d < 0.14
        if ring or dot:
            return (255, 255, 255, 240)
        if ring_edge or dot_edge:
            return (0, 0, 0, 130)
        return (0, 0, 0, 0)
    return paint(pixel)


def coin():
    def pixel(dx, dy):
        d = math.hypot(dx, dy)
        if d > 0.94:
            return (0, 0, 0, 0)
        # Light from the upper left: rows run top to bottom in the file.
        light = max(0.0, min(1.0, 0.75 - 0.35 * (dx + dy) / max(d, 1e-6) * min(d, 1.0)))
        if d > 0.8:
            shade = 0.55 + 0.3 * light
        elif abs(d - 0.58) < 0.05:
            shade = 0.62
        else:
            shade = 0.8 + 0.2 * light
        outline = 1.0 if d < 0.9 else 0.5
        return (int(255 * shade * outline), int(200 * shade * outline), int(60 * shade * outline), 255)
    return paint(pixel)


if __name__ == "__main__":
    rng = random.Random(13)
    write_png("assets/textures/bullet_hole.png", bullet_hole(rng))
    write_png("assets/textures/blood_splat.png", blood_splat(rng))
    write_png("assets/textures/blood_pool.png", blood_pool(rng))
    write_png("assets/sprites/ui/aim.png", aim_mark())
    write_png("assets/sprites/ui/coin.png", coin())
