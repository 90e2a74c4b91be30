#!/usr/bin/env python3
"""Draws the menu icons, "K?" in the VGA 8x16 glyphs on black: PNGs of 16, 32, 48, 64, 128 and
256 pixels (the glyph pixels scaled 1 to 16 times) and a scalable SVG, from the 8x16 glyphs the
glyph generator rasterises and checks (Px_IBM_VGA8.ttf of fonts-pc: the glyphs the game shows).

Usage: tools/package/make_icon.py [output folder]   (default: tools/package/icons)
"""
import os
import struct
import sys
import zlib

sys.dont_write_bytecode = True  # leave no __pycache__ in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from generate_glyphs import load_8x16  # noqa: E402  (tools/ is not a package)

SIZES = (16, 32, 48, 64, 128, 256)
COLOURS = {ord("K"): (0x55, 0xFF, 0x55), ord("?"): (0xFF, 0xFF, 0x55)}  # light green, yellow


def icon_cells(font):
    """The 16 x 16 picture: two glyphs side by side, None where the background shows."""
    cells = [[None] * 16 for _ in range(16)]
    for slot, code in enumerate((ord("K"), ord("?"))):
        for y, bits in enumerate(font[code * 16:(code + 1) * 16]):
            for x in range(8):
                if bits & (0x80 >> x):
                    cells[y][slot * 8 + x] = COLOURS[code]
    return cells


def png_bytes(cells, size):
    scale = size // 16
    rows = []
    for row in cells:
        line = b"".join(bytes(c or (0, 0, 0)) * scale for c in row)
        rows.extend([b"\x00" + line] * scale)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b""))


def svg_text(cells):
    """One rectangle per horizontal run of same-coloured pixels, on a 16 x 16 grid."""
    parts = ['<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" '
             'viewBox="0 0 16 16" shape-rendering="crispEdges">',
             '<rect width="16" height="16" fill="#000000"/>']
    for y, row in enumerate(cells):
        x = 0
        while x < 16:
            colour, start = row[x], x
            while x < 16 and row[x] == colour:
                x += 1
            if colour:
                parts.append('<rect x="%d" y="%d" width="%d" height="1" fill="#%02X%02X%02X"/>'
                             % ((start, y, x - start) + colour))
    parts.append("</svg>")
    return "\n".join(parts) + "\n"


def main(out_dir):
    cells = icon_cells(load_8x16())
    os.makedirs(out_dir, exist_ok=True)
    for size in SIZES:
        with open(os.path.join(out_dir, "keldora-%d.png" % size), "wb") as out:
            out.write(png_bytes(cells, size))
    with open(os.path.join(out_dir, "keldora.svg"), "w") as out:
        out.write(svg_text(cells))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "tools/package/icons")
