#!/usr/bin/env python3
"""Writes rowlink.ico, the program's icon: two dots joined by a line, the
smallest network there is, in 16 and 32 pixels.
  python3 tools/make_icon.py ui/win32/rowlink.ico"""
import math
import struct
import sys


def pixels(size):
    """Rows of (blue, green, red, alpha), top row first, smoothed edges."""
    r = size * 0.2   # the dots' radius
    a = (size * 0.27, size * 0.73)  # the dots' centres
    b = (size * 0.73, size * 0.27)
    w = max(1.0, size / 16.0)  # half the line's width
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            px, py = x + 0.5, y + 0.5
            dot = min(math.hypot(px - a[0], py - a[1]), math.hypot(px - b[0], py - b[1])) - r
            dx, dy = b[0] - a[0], b[1] - a[1]
            t = max(0.0, min(1.0, ((px - a[0]) * dx + (py - a[1]) * dy) / (dx * dx + dy * dy)))
            line = math.hypot(px - (a[0] + t * dx), py - (a[1] + t * dy)) - w
            if dot < line:
                cover, colour = max(0.0, min(1.0, 0.5 - dot)), (40, 120, 20)   # green dots (BGR)
            else:
                cover, colour = max(0.0, min(1.0, 0.5 - line)), (60, 60, 60)   # a grey tie
            row.append(colour + (int(round(255 * cover)),))
        rows.append(row)
    return rows


def image(size):
    rows = pixels(size)
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    colour = b''.join(bytes(p) for row in reversed(rows) for p in row)
    mask_row = ((size + 31) // 32) * 4
    mask = bytes(mask_row * size)  # the alpha channel decides; the mask shows all
    return header + colour + mask


def main():
    sizes = (16, 32)
    images = [image(s) for s in sizes]
    out = struct.pack('<HHH', 0, 1, len(sizes))
    offset = 6 + 16 * len(sizes)
    for s, data in zip(sizes, images):
        out += struct.pack('<BBBBHHII', s, s, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    with open(sys.argv[1], 'wb') as f:
        f.write(out + b''.join(images))


if __name__ == '__main__':
    main()
