#!/usr/bin/env python3
"""Draws the update dialog's tool-button pictures and its window icon.

Run from this folder; writes ../src/dialog/images/. The pictures are plain
shapes, so they are drawn here rather than kept as hand-made art.
"""
import struct
import zlib
from pathlib import Path

OUT = Path(__file__).resolve().parent.parent / "src" / "dialog" / "images"
SIZE = 16


def png(pixels, size):
    raw = b"".join(b"\0" + b"".join(bytes(p) for p in row) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def draw(inside, grey, size=SIZE):
    colour = (grey, grey, grey, 255)
    clear = (0, 0, 0, 0)
    return [[colour if inside(x + 0.5, y + 0.5, size) else clear for x in range(size)] for y in range(size)]


def play(x, y, s):
    return 4 <= x <= 13 and abs(y - s / 2) <= (x - 4) * 0.0 + (13 - x) * 0.6


def pause(x, y, s):
    return 3 <= y <= 13 and (4 <= x <= 7 or 9 <= x <= 12)


def stop(x, y, s):
    return 4 <= x <= 12 and 4 <= y <= 12


def icon_ico():
    size = 32
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            dx, dy = (x + 0.5 - 16) / 11.0, (y + 0.5 - 17) / 14.0
            inside = dx * dx + dy * dy <= 1.0
            row.append((70, 110, 160, 255) if inside else (0, 0, 0, 0))
        rows.append(row)
    # An icon file holds its picture as a bottom-up BGRA bitmap plus an AND mask.
    pixels = b"".join(bytes((b, g, r, a)) for row in reversed(rows) for (r, g, b, a) in row)
    mask = b"\0" * (size * size // 8)
    bitmap = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, len(pixels) + len(mask), 0, 0, 0, 0)
    image = bitmap + pixels + mask
    directory = struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(image), 22)
    return directory + image


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    for name, shape in (("Play", play), ("Pause", pause), ("Stop", stop)):
        (OUT / f"{name}GrayDark.png").write_bytes(png(draw(shape, 90), SIZE))
        (OUT / f"{name}Gray.png").write_bytes(png(draw(shape, 150), SIZE))
    (OUT / "mouse.ico").write_bytes(icon_ico())


if __name__ == "__main__":
    main()
