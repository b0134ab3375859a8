#!/usr/bin/env python3
"""Writes the desktop icons of an installed Rowlink, the design of the
Windows icon (tools/make_icon.py: two green dots joined by a grey
line) at the sizes that desktops look for, and as a scalable picture:
  python3 make_icons.py FOLDER          writes FOLDER/rowlink.svg, FOLDER/rowlink-SIZE.png
  python3 make_icons.py --check FOLDER  fails unless those files are what this
                                        script writes, and the 16 and 32 pixel
                                        pictures are those of rowlink.ico"""
import importlib.util
import os
import struct
import sys
import zlib

SIZES = (16, 22, 24, 32, 48, 64, 128, 256)
HERE = os.path.dirname(os.path.abspath(__file__))
ICO = os.path.join(HERE, '..', '..', 'ui', 'win32', 'rowlink.ico')


def windows_icon():
    found = importlib.util.spec_from_file_location(
        'make_icon', os.path.join(HERE, '..', '..', 'tools', 'make_icon.py'))
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    return module


def rgba_rows(size):
    """The Windows icon's pixels, as rows of (red, green, blue, alpha) bytes."""
    return [b''.join(bytes((r, g, b, a)) for b, g, r, a in row)
            for row in windows_icon().pixels(size)]


def png(size):
    def chunk(kind, data):
        return (struct.pack('>I', len(data)) + kind + data +
                struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff))
    raw = b''.join(b'\0' + row for row in rgba_rows(size))
    return (b'\x89PNG\r\n\x1a\n' +
            chunk(b'IHDR', struct.pack('>IIBBBBB', size, size, 8, 6, 0, 0, 0)) +
            chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


def svg():
    # The same geometry as make_icon.py on a 16-unit square: dots of radius
    # 0.2 of the side at 0.27 and 0.73, a line 1/8 of the side wide.
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16">\n'
            '  <line x1="4.32" y1="11.68" x2="11.68" y2="4.32" stroke="#3c3c3c" stroke-width="2"'
            ' stroke-linecap="round"/>\n'
            '  <circle cx="4.32" cy="11.68" r="3.2" fill="#147828"/>\n'
            '  <circle cx="11.68" cy="4.32" r="3.2" fill="#147828"/>\n'
            '</svg>\n').encode()


def wanted():
    files = {'rowlink.svg': svg()}
    for size in SIZES:
        files['rowlink-%d.png' % size] = png(size)
    return files


def ico_images():
    """The pictures in rowlink.ico, by size, as rows of RGBA bytes."""
    data = open(ICO, 'rb').read()
    _, _, count = struct.unpack_from('<HHH', data)
    images = {}
    for i in range(count):
        w, _, _, _, _, _, length, offset = struct.unpack_from('<BBBBHHII', data, 6 + 16 * i)
        size = w or 256
        pixels = data[offset + 40:offset + 40 + size * size * 4]
        rows = [pixels[y * size * 4:(y + 1) * size * 4] for y in range(size)][::-1]
        images[size] = [b''.join(bytes((row[x + 2], row[x + 1], row[x], row[x + 3]))
                                 for x in range(0, len(row), 4)) for row in rows]
    return images


def main():
    check = sys.argv[1] == '--check'
    folder = sys.argv[-1]
    files = wanted()
    if not check:
        for name, data in files.items():
            with open(os.path.join(folder, name), 'wb') as f:
                f.write(data)
        return 0
    faults = [name for name, data in files.items()
              if not os.path.exists(os.path.join(folder, name)) or
              open(os.path.join(folder, name), 'rb').read() != data]
    for size, rows in ico_images().items():
        if rows != rgba_rows(size):
            faults.append('rowlink.ico at %d pixels' % size)
    for fault in faults:
        print('not as drawn: ' + fault)
    return 1 if faults else 0


sys.exit(main())
