#!/usr/bin/env python3
"""Draws the 64 x 64 menu icon, "K?" in the VGA 8x16 glyphs scaled four times, from
console-data's default8x16.psf.gz (the same glyphs the game shows)."""
import gzip
import struct
import sys
import zlib

FONT = "/usr/share/consolefonts/default8x16.psf.gz"


def glyph_rows(font, code):
    if font[:2] == b"\x36\x04":  # PSF1: 4-byte header, 16 bytes a glyph here
        size = font[3]
        return font[4 + code * size: 4 + (code + 1) * size]
    header_size, _, _, size = struct.unpack("<IIII", font[8:24])
    return font[header_size + code * size: header_size + (code + 1) * size]


def main(out_path):
    font = gzip.open(FONT).read()
    colours = {ord("K"): (0x55, 0xFF, 0x55), ord("?"): (0xFF, 0xFF, 0x55)}
    pixels = [[(0, 0, 0)] * 64 for _ in range(64)]
    for slot, code in enumerate((ord("K"), ord("?"))):
        for y, bits in enumerate(glyph_rows(font, code)):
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
