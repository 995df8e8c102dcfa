"""A minimal PNG writer (8-bit RGBA, no filter) so the generator needs nothing beyond Python."""

import struct
import zlib


def _chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def write_png(path, width, height, pixels):
    """`pixels` is a list of rows, top row first, each a list of (r, g, b, a) in 0..255."""
    raw = b"".join(b"\x00" + bytes(c for pixel in row for c in pixel) for row in pixels)
    data = (b"\x89PNG\r\n\x1a\n" +
            _chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            _chunk(b"IDAT", zlib.compress(raw, 9)) + _chunk(b"IEND", b""))
    with open(path, "wb") as out:
        out.write(data)
    return len(data)
