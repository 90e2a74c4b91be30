#!/usr/bin/env python3
"""Draws the 64 x 64 menu icon, "K?" in the VGA 8x16 glyphs scaled four times, from
console-data's default8x16.psf.gz, read and checked as the glyph generator reads it (the same
glyphs the game shows)."""
import os
import struct
import sys
import zlib

sys.dont_write_bytecode = True  # leave no __pycache__ in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from generate_glyphs import load_8x16  # noqa: E402  (tools/ is not a package)


def main(out_path):
    font = load_8x16()  # 256 glyphs of 16 rows, one byte a row
    colours = {ord("K"): (0x55, 0xFF, 0x55), ord("?"): (0xFF, 0xFF, 0x55)}
    pixels = [[(0, 0, 0)] * 64 for _ in range(64)]
    for slot, code in enumerate((ord("K"), ord("?"))):
        for y, bits in enumerate(font[code * 16:(code + 1) * 16]):
            for x in range(8):
                if bits & (0x80 >> x):
                    for dy in range(4):
                        for dx in range(4):
                            pixels[y * 4 + dy][slot * 32 + x * 4 + dx] = colours[code]
    raw = b"".join(b"\x00" + bytes(c for p in row for c in p) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 64, 64, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(out_path, "wb") as out:
        out.write(png)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "tools/package/keldora.png")
