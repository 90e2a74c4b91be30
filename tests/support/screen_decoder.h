// Reads the 80 x 25 text screen back from its 640 x 400 picture: characters and colours.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// What one 8 x 16 cell shows.
struct DecodedCell {
    uint8_t code = 0;      // code page 437 character; 0x20 for a cell of one colour
    int8_t fg = -1;        // text colour 0-15; -1 when the cell shows one colour only
    int8_t bg = -1;        // text colour 0-15
    bool matched = false;  // a glyph of font_8x16 in two text colours explains the pixels
    bool cursor = false;   // matched only with cursor rows painted over the glyph
};

// A 1-based text position; row 0 means "not found".
struct TextPosition {
    int row = 0, column = 0;
    bool found() const { return row != 0; }
};

class DecodedScreen {
  public:
    static constexpr int kColumns = 80, kRows = 25;
    static constexpr int kCellWidthPx = 8, kCellHeightPx = 16;
    static constexpr char kUnknownChar = '\x1A';  // row_text's stand-in for an unmatched cell

    // False when the picture was smaller than 640 x 400; every cell is then unmatched.
    bool valid = false;

    // 1-based row and column, as LOCATE counts them.
    const DecodedCell& cell(int row, int column) const;
    DecodedCell& cell(int row, int column);
    // The row's 80 characters (trailing spaces kept).
    std::string row_text(int row) const;
    // The row's characters without their trailing spaces.
    std::string trimmed_row(int row) const;
    // All rows without their trailing spaces, each ending in "\n".
    std::string text() const;
    // First position of text within one row, rows top to bottom.
    TextPosition find_text(std::string_view needle) const;
    // The first cell matched with a cursor over it.
    TextPosition cursor() const;
    int unmatched_cells() const;

  private:
    std::array<DecodedCell, kColumns * kRows> cells_{};
};

// Decodes the top-left 640 x 400 pixels (0xAARRGGBB, alpha ignored, row after row of
// width_px pixels) against the text colours of palette (16 entries; null: default_palette).
// A blank cell and a solid block look alike: one-colour cells decode as spaces on that colour.
// Glyphs that are each other's inverse (0xDC and 0xDF, 0x07 and 0x08) decode as the one whose
// background is 0-7, else the lower printable code. Cursor rows (full-width rows in the
// foreground colour) over a glyph are recognised when the plain match fails.
DecodedScreen decode_text_screen(const uint32_t* pixels, int width_px, int height_px,
                                 const uint32_t* palette = nullptr);
