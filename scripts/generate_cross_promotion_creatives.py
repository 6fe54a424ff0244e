#!/usr/bin/env python3
"""Writes the creatives of the shipped cross-promotion campaigns into content/backend/media/: an icon, a
portrait and a landscape picture (PNG) and a portrait and a landscape video (YUV4MPEG2, a few frames of
a sun over the sea). Made by this script alone, with Python's standard library, so they stay small and
ours. Usage: scripts/generate_cross_promotion_creatives.py [source folder]"""
import os
import struct
import sys
import zlib

SEA, SKY, SUN, SAND = (40, 110, 170), (150, 200, 235), (250, 200, 60), (230, 210, 150)


def scene(width, height, t=0.0):
    """Rows of RGB pixels: sky, a sun that rises with t, sea and a strip of sand."""
    sun_x, sun_y, r = width * 0.65, height * (0.45 - 0.2 * t), min(width, height) * 0.14
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            if (x - sun_x) ** 2 + (y - sun_y) ** 2 <= r * r:
                c = SUN
            elif y < height * 0.55:
                c = SKY
            elif y < height * 0.85:
                c = SEA
            else:
                c = SAND
            row.append(c)
        rows.append(row)
    return rows


def png(rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    raw = b"".join(b"\0" + bytes(v for px in row for v in px) for row in rows)
    header = struct.pack(">IIBBBBB", len(rows[0]), len(rows), 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def y4m(width, height, frames):
    out = [b"YUV4MPEG2 W%d H%d F10:1 Ip A1:1 C444\n" % (width, height)]
    for i in range(frames):
        rows = scene(width, height, i / max(frames - 1, 1))
        planes = ([], [], [])
        for row in rows:
            for r, g, b in row:
                planes[0].append(int(16 + 0.257 * r + 0.504 * g + 0.098 * b))
                planes[1].append(int(128 - 0.148 * r - 0.291 * g + 0.439 * b))
                planes[2].append(int(128 + 0.439 * r - 0.368 * g - 0.071 * b))
        out.append(b"FRAME\n" + bytes(planes[0]) + bytes(planes[1]) + bytes(planes[2]))
    return b"".join(out)


def main():
    source = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    folder = os.path.join(source, "content", "backend", "media")
    os.makedirs(folder, exist_ok=True)
    files = {
        "xpromo_icon.png": png(scene(64, 64)),
        "xpromo_portrait.png": png(scene(90, 160)),
        "xpromo_landscape.png": png(scene(160, 90)),
        "xpromo_portrait.y4m": y4m(18, 32, 10),
        "xpromo_landscape.y4m": y4m(32, 18, 10),
    }
    for name, data in files.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)
        print(f"{name}: {len(data)} bytes")


if __name__ == "__main__":
    main()
