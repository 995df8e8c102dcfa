#!/usr/bin/env python3
"""Draws the rig's clips as a contact sheet, to look at them without the game.

    python3 tools/rig/preview_rig.py out.png [clip ...] [--front] [--frames N]

Each row is a clip, each column a moment of it (start to end), seen from the zombie's left side
(it faces right) or, with --front, from the front. The body parts are drawn posed by the
skeleton exactly as a skinned mesh follows its bone; a grey line marks the ground.
"""

import math
import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from body_parts import MATERIALS, all_parts  # noqa: E402
from clips import all_clips  # noqa: E402
from rig_math import add, cross, dot, euler, normalize, qrot, sub  # noqa: E402
from skeleton import rest_position, world_pose  # noqa: E402

CELL_W, CELL_H, PIXELS_PER_METRE = 220, 220, 105
LIGHT = normalize((0.4, 0.8, 0.45))


def _png(path, width, height, rows):
    raw = b"".join(b"\x00" + bytes(row) for row in rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        out.write(chunk(b"IDAT", zlib.compress(raw, 6)))
        out.write(chunk(b"IEND", b""))


def _draw_pose(image, depth, origin, pose, parts, front):
    local = {name: euler(*angles) for name, angles in pose.items() if name != "pos"}
    world = world_pose(pose["pos"], local)
    ox, oy = origin
    for part in parts:
        position, rotation = world[part.bone]
        bind = rest_position(part.bone)
        points = [add(position, qrot(rotation, sub(p, bind))) for p in part.mesh.positions]
        colour = MATERIALS[part.material]
        indices = part.mesh.indices
        for t in range(0, len(indices), 3):
            a, b, c = points[indices[t]], points[indices[t + 1]], points[indices[t + 2]]
            normal = normalize(cross(sub(b, a), sub(c, a)))
            toward_viewer = normal[2] if front else -normal[0]
            if toward_viewer <= 0:
                continue
            shade = 0.35 + 0.65 * max(0.0, dot(normal, LIGHT))
            rgb = [min(255, int(255 * shade * ch)) for ch in colour[:3]]
            screen = [((p[0] if front else p[2]) * PIXELS_PER_METRE + ox,
                       oy - p[1] * PIXELS_PER_METRE, p[2] if front else -p[0]) for p in (a, b, c)]
            _fill(image, depth, screen, rgb)


def _fill(image, depth, tri, rgb):
    (x0, y0, z0), (x1, y1, z1), (x2, y2, z2) = tri
    area = (x1 - x0) * (y2 - y0) - (x2 - x0) * (y1 - y0)
    if abs(area) < 1e-9:
        return
    height, width = len(depth), len(depth[0])
    for y in range(max(0, int(min(y0, y1, y2))), min(height - 1, int(max(y0, y1, y2))) + 1):
        for x in range(max(0, int(min(x0, x1, x2))), min(width - 1, int(max(x0, x1, x2))) + 1):
            px, py = x + 0.5, y + 0.5
            w0 = ((x1 - px) * (y2 - py) - (x2 - px) * (y1 - py)) / area
            w1 = ((x2 - px) * (y0 - py) - (x0 - px) * (y2 - py)) / area
            w2 = 1.0 - w0 - w1
            if w0 < 0 or w1 < 0 or w2 < 0:
                continue
            z = w0 * z0 + w1 * z1 + w2 * z2
            if z > depth[y][x]:
                depth[y][x] = z
                image[y][3 * x:3 * x + 3] = rgb


def main(argv):
    front = "--front" in argv
    frames = 6
    if "--frames" in argv:
        frames = int(argv[argv.index("--frames") + 1])
        argv = argv[:argv.index("--frames")] + argv[argv.index("--frames") + 2:]
    names = [a for a in argv[1:] if not a.startswith("--")]
    if not argv or argv[0].startswith("--"):
        print(__doc__)
        return 2
    clips = [c for c in all_clips() if not names or c.name in names]
    parts = all_parts()
    width, height = CELL_W * frames, CELL_H * len(clips)
    image = [bytearray([235, 235, 230] * width) for _ in range(height)]
    depth = [[-math.inf] * width for _ in range(height)]
    for row, clip in enumerate(clips):
        ground = row * CELL_H + CELL_H - 12
        image[ground][:] = bytearray([120, 120, 120] * width)
        for column in range(frames):
            t = clip.length * column / max(frames - 1, 1)
            origin = (column * CELL_W + CELL_W * 0.5, ground)
            _draw_pose(image, depth, origin, clip.pose_at(t), parts, front)
    _png(argv[0], width, height, image)
    print("%s: %s" % (argv[0], ", ".join(c.name for c in clips)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
