#!/usr/bin/python3
"""Writes display/glyph_data.cpp: the IBM VGA 8x8 and 8x16 code page 437 ROM fonts.

Sources (Debian packages; the glyph test runs this script and compares its output with the
committed table):
  fonts-pc, python3-fonttools: /usr/share/fonts/pc/Px_IBM_VGA8.ttf, a pixel-exact TrueType
      conversion of the VGA 8x16 ROM font from VileR's Ultimate Oldschool PC Font Pack
      (CC BY-SA 4.0). Every pixel is a 100 x 100 unit square of the outline; a glyph's Unicode
      code point is mapped back to its code page 437 code. Each glyph is rasterised twice, by
      fontTools' point-in-outline test and by an independent scanline fill of the outline's
      edges, and the two must agree.
  vgabios: /usr/share/vgabios/vgabios.bin, a VGA BIOS ROM image holding the 8x8 set as a
      2048-byte table, found by the 8x8 "A" at offset 'A' * 8. It is checked glyph by glyph
      against Px_IBM_CGA.ttf of the same pack, the CGA card's character ROM: the two agree but
      for the glyphs in CGA_DIFFERENCES, where the CGA's text font has its own shapes.

Usage: tools/generate_glyphs.py [output.cpp]   (default: display/glyph_data.cpp next to tools/)
"""
import os
import sys

from fontTools.pens.pointInsidePen import PointInsidePen
from fontTools.ttLib import TTFont

FONT_DIR = "/usr/share/fonts/pc"
ROM_PATH = "/usr/share/vgabios/vgabios.bin"
UNITS_PER_PIXEL = 100
BLANK_CODES = (0x00, 0x20, 0xFF)

# The graphic characters the ROM shows for the control codes 0x01-0x1F.
CONTROL_GLYPHS = [
    0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9, 0x2642,
    0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC,
    0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
]

# Rows that tell the real ROM shapes from look-alikes, checked after rasterising.
TELLING_ROWS_8X16 = {
    0x41: "00 00 10 38 6C C6 C6 FE C6 C6 C6 C6 00 00 00 00",  # A
    0x30: "00 00 38 6C C6 C6 D6 D6 C6 C6 6C 38 00 00 00 00",  # 0, dotted
}
A_8X8 = bytes.fromhex("30 78 CC CC FC CC CC 00")
# Glyphs that must leave their rightmost column empty, so that neighbours never touch.
OPEN_RIGHT_COLUMN = [ord(c) for c in "MTVWXYZmvwx"] + [0x1D, 0x91, 0x9B, 0x9D, 0x9E, 0xAB, 0xAC]
# 8x8 glyphs where the CGA character ROM differs from the BIOS table: the card and two
# crossed suits, 2 ; S, and most of the Greek letters.
CGA_DIFFERENCES = [0x05, 0x06, 0x0F, 0x32, 0x3B, 0x53, 0xE0, 0xE1, 0xE2, 0xE3, 0xE4, 0xE5, 0xE7,
                   0xE8, 0xEA, 0xEB, 0xED, 0xEE]


class FontSet:
    def __init__(self, file_name, rows):
        self.path = os.path.join(FONT_DIR, file_name)
        self.rows = rows
        if not os.path.exists(self.path):
            fail(self.path + " is missing (apt-get install fonts-pc)")
        self.font = TTFont(self.path)
        self.glyphs = self.font.getGlyphSet()
        self.cmap = self.font.getBestCmap()
        self.top = self.font["hhea"].ascent  # the top edge of row 0
        if self.font["head"].unitsPerEm != rows * UNITS_PER_PIXEL:
            fail("%s: expected %d rows of %d units" % (self.path, rows, UNITS_PER_PIXEL))


def fail(message):
    sys.exit("generate_glyphs: " + message)


def code_point(code):
    if 0x01 <= code <= 0x1F:
        return CONTROL_GLYPHS[code - 1]
    if code == 0x7F:
        return 0x2302
    return ord(bytes([code]).decode("cp437"))


def pixel_centre(font_set, column, row):
    return (column * UNITS_PER_PIXEL + UNITS_PER_PIXEL // 2,
            font_set.top - row * UNITS_PER_PIXEL - UNITS_PER_PIXEL // 2)


def rasterise_inside_test(font_set, name):
    """Rows as bit masks by fontTools' point-in-outline test at every pixel centre."""
    rows = []
    for row in range(font_set.rows):
        bits = 0
        for column in range(8):
            pen = PointInsidePen(font_set.glyphs, pixel_centre(font_set, column, row))
            font_set.glyphs[name].draw(pen)
            if pen.getResult():
                bits |= 0x80 >> column
        rows.append(bits)
    return rows


def outline_edges(font_set, name):
    """The straight edges of a glyph's contours; the pixel outlines have no curves."""
    glyph = font_set.font["glyf"][name]
    if glyph.numberOfContours == 0:
        return []
    coordinates, ends, flags = glyph.getCoordinates(font_set.font["glyf"])
    if any(not (flag & 1) for flag in flags):
        fail("%s: glyph %s has curves, not pixels" % (font_set.path, name))
    edges, start = [], 0
    for end in ends:
        contour = list(coordinates[start:end + 1])
        edges += [(contour[i], contour[(i + 1) % len(contour)]) for i in range(len(contour))]
        start = end + 1
    return edges


def rasterise_scanlines(font_set, name):
    """Rows as bit masks by the non-zero winding of the edges left of every pixel centre."""
    edges = outline_edges(font_set, name)
    rows = []
    for row in range(font_set.rows):
        bits = 0
        for column in range(8):
            x, y = pixel_centre(font_set, column, row)
            winding = 0
            for (x1, y1), (x2, y2) in edges:
                if (y1 <= y) != (y2 <= y):
                    crossing = x1 + (y - y1) * (x2 - x1) / (y2 - y1)
                    if crossing < x:
                        winding += 1 if y2 > y1 else -1
            if winding != 0:
                bits |= 0x80 >> column
        rows.append(bits)
    return rows


def load_table(font_set):
    """256 glyphs of font_set.rows bytes in code page 437 order."""
    table = bytearray()
    for code in range(256):
        if code in BLANK_CODES:
            table += bytes(font_set.rows)
            continue
        point = code_point(code)
        name = font_set.cmap.get(point)
        if name is None:
            fail("%s has no glyph for 0x%02X (U+%04X)" % (font_set.path, code, point))
        rows = rasterise_inside_test(font_set, name)
        if rows != rasterise_scanlines(font_set, name):
            fail("%s: the two rasterisations of 0x%02X differ" % (font_set.path, code))
        table += bytes(rows)
    return bytes(table)


def check_telling_rows(table, rows, expected, label):
    for code, text in expected.items():
        if table[code * rows:(code + 1) * rows] != bytes.fromhex(text):
            fail("%s glyph 0x%02X is not the ROM shape" % (label, code))


def check_8x16(table):
    check_telling_rows(table, 16, TELLING_ROWS_8X16, "8x16")
    if 0xFE not in table[ord("-") * 16:ord("-") * 16 + 16]:
        fail("8x16 '-' has no FE row")
    for code in OPEN_RIGHT_COLUMN:
        if any(b & 1 for b in table[code * 16:code * 16 + 16]):
            fail("8x16 glyph 0x%02X fills its rightmost column" % code)


def load_8x16():
    """The checked 8x16 table, also read by the icon script."""
    table = load_table(FontSet("Px_IBM_VGA8.ttf", 16))
    check_8x16(table)
    return table


def load_8x8():
    if not os.path.exists(ROM_PATH):
        fail(ROM_PATH + " is missing (apt-get install vgabios)")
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
    table = bytearray(rom[starts[0]:starts[0] + 2048])
    for code in BLANK_CODES:
        table[code * 8:code * 8 + 8] = bytes(8)
    return bytes(table)


def check_8x8(table, cga):
    differing = [code for code in range(256)
                 if table[code * 8:code * 8 + 8] != cga[code * 8:code * 8 + 8]]
    if differing != CGA_DIFFERENCES:
        fail("the 8x8 table and Px_IBM_CGA.ttf differ in "
             + " ".join("%02X" % code for code in differing))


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
// Made by tools/generate_glyphs.py from the 8x8 table of vgabios's vgabios.bin and from
// Px_IBM_VGA8.ttf (8x16) of Debian's fonts-pc: VileR's Ultimate Oldschool PC Font Pack,
// CC BY-SA 4.0. Each line is one glyph: its rows as bit masks, the leftmost pixel in the high
// bit, which the macros below expand to 0x00/0xFF bytes.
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
    font16 = load_8x16()
    font8 = load_8x8()
    check_8x8(font8, load_table(FontSet("Px_IBM_CGA.ttf", 8)))
    text = HEADER + table_text("font_8x8", font8, 8, "G8") + "\n"
    text += table_text("font_8x16", font16, 16, "G16") + FOOTER
    with open(target, "w") as out:
        out.write(text)
    print("generate_glyphs: wrote " + os.path.normpath(target))


if __name__ == "__main__":
    main()
