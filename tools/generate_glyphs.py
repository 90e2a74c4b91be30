#!/usr/bin/env python3
"""Writes display/glyph_data.cpp: the IBM VGA 8x8 and 8x16 code page 437 fonts.

Sources (Debian packages, needed only to regenerate, never to build):
  console-data: /usr/share/consolefonts/default8x16.psf.gz, a PSF1 font whose 256 glyphs are
                the VGA 8x16 set in code page 437 order (its Unicode table is checked for that).
  vgabios:      /usr/share/vgabios/vgabios.bin, a VGA BIOS ROM image holding the 8x8 set as a
                2048-byte table; the table is found by the 8x8 "A" at offset 'A' * 8.

Usage: tools/generate_glyphs.py [output.cpp]   (default: display/glyph_data.cpp next to tools/)
"""
import gzip
import os
import sys

PSF_PATH = "/usr/share/consolefonts/default8x16.psf.gz"
ROM_PATH = "/usr/share/vgabios/vgabios.bin"

A_8X16 = bytes.fromhex("00 00 10 38 6C C6 C6 FE C6 C6 C6 C6 00 00 00 00")
A_8X8 = bytes.fromhex("30 78 CC CC FC CC CC 00")
BLANK_CODES = (0x00, 0x20, 0xFF)


def fail(message):
    sys.exit("generate_glyphs: " + message)


def psf1_unicode_table(data, glyph_count, offset):
    """The code points listed for each glyph in a PSF1 Unicode table."""
    table = []
    for _ in range(glyph_count):
        points = []
        while True:
            if offset + 2 > len(data):
                fail("truncated Unicode table in " + PSF_PATH)
            value = data[offset] | (data[offset + 1] << 8)
            offset += 2
            if value == 0xFFFF:
                break
            points.append(value)
        table.append(points)
    return table


def check_cp437_order(unicode_table):
    """Every printable code must list its code page 437 character among its code points."""
    for code in range(0x20, 0x100):
        if code == 0x7F:
            continue
        expected = ord(bytes([code]).decode("cp437"))
        if expected not in unicode_table[code]:
            fail("glyph 0x%02X of %s is not U+%04X: not code page 437 order"
                 % (code, PSF_PATH, expected))


def load_8x16():
    data = gzip.open(PSF_PATH).read()
    if data[0:2] != b"\x36\x04":
        fail(PSF_PATH + " is not a PSF1 font")
    mode, char_size = data[2], data[3]
    glyph_count = 512 if mode & 1 else 256
    if char_size != 16:
        fail("expected 16 bytes per glyph, found %d" % char_size)
    glyphs = data[4:4 + 256 * 16]
    if mode & 2:
        check_cp437_order(psf1_unicode_table(data, glyph_count, 4 + glyph_count * 16))
    if glyphs[0x41 * 16:0x42 * 16] != A_8X16:
        fail("8x16 'A' does not match the VGA glyph")
    return glyphs


def load_8x8():
    rom = open(ROM_PATH, "rb").read()
    starts = []
    at = rom.find(A_8X8)
    while at != -1:
        start = at - 0x41 * 8
        if start >= 0 and start + 2048 <= len(rom):
            starts.append(start)
        at = rom.find(A_8X8, at + 1)
    if len(starts) != 1:
        fail("expected one 8x8 table in %s, found %d" % (ROM_PATH, len(starts)))
    return rom[starts[0]:starts[0] + 2048]


def force_blanks(glyphs, rows, name):
    """Codes 0x00, 0x20 and 0xFF are blank; reports any source glyph that was not."""
    glyphs = bytearray(glyphs)
    for code in BLANK_CODES:
        if any(glyphs[code * rows:(code + 1) * rows]):
            print("generate_glyphs: %s glyph 0x%02X was not blank; cleared" % (name, code))
            glyphs[code * rows:(code + 1) * rows] = bytes(rows)
    return bytes(glyphs)


def glyph_line(glyphs, code, rows, macro):
    row_text = ", ".join("%02X" % b for b in glyphs[code * rows:(code + 1) * rows])
    # Quoted so that a backslash never ends the line and continues the comment.
    shown = " '%c'" % code if 0x20 < code < 0x7F else ""
    return "    %s(%s), // 0x%02X%s\n" % (macro, row_text, code, shown)


def table_text(name, glyphs, rows, macro):
    out = "const uint8_t %s[256 * %d] = {\n" % (name, rows * 8)
    for code in range(256):
        out += glyph_line(glyphs, code, rows, macro)
    return out + "};\n"


HEADER = """\
// IBM VGA code page 437 fonts, 8x8 and 8x16, one byte per pixel (generated; do not edit).
// Made by tools/generate_glyphs.py from console-data's default8x16.psf.gz (8x16) and the
// 8x8 table of vgabios's vgabios.bin. Each line is one glyph: its rows as bit masks, the
// leftmost pixel in the high bit, which the macros below expand to 0x00/0xFF bytes.
#include "display/fonts.h"

#define PX(row, bit) static_cast<uint8_t>((0x##row >> (bit)) & 1 ? 0xFF : 0x00)
#define R(row) \\
    PX(row, 7), PX(row, 6), PX(row, 5), PX(row, 4), PX(row, 3), PX(row, 2), PX(row, 1), PX(row, 0)
#define G8(a, b, c, d, e, f, g, h) R(a), R(b), R(c), R(d), R(e), R(f), R(g), R(h)
#define G16(a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p) \\
    G8(a, b, c, d, e, f, g, h), G8(i, j, k, l, m, n, o, p)

"""

FOOTER = """
#undef G16
#undef G8
#undef R
#undef PX
"""


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    target = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "display",
                                                                 "glyph_data.cpp")
    font16 = force_blanks(load_8x16(), 16, "8x16")
    font8 = force_blanks(load_8x8(), 8, "8x8")
    text = HEADER + table_text("font_8x8", font8, 8, "G8") + "\n"
    text += table_text("font_8x16", font16, 16, "G16") + FOOTER
    with open(target, "w") as out:
        out.write(text)
    print("generate_glyphs: wrote " + os.path.normpath(target))


if __name__ == "__main__":
    main()
