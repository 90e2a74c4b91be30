// The screen decoder against text screens drawn here from the glyph table and palette.
#include "tests/support/screen_decoder.h"

#include <gtest/gtest.h>

#include "display/fonts.h"

namespace {

// Draws text cells into a pixel buffer and checks that decode_text_screen recovers codes, colours
// and cursor from the pixels alone. TextPicture does the drawing from font_8x16 and
// default_palette, which the fixture sets up once before the first test. Some cells have several
// valid readings, because swapping colours and glyph can give identical pixels; those tests
// compare redrawn pixels or a fixed preferred reading. The last tests change the input itself: its
// colours, palette, size and row width.
constexpr int kWidthPx = 640, kHeightPx = 400;

// A 640 x 400 picture drawn as the frame producer draws text cells.
class TextPicture {
  public:
    TextPicture() : pixels_(kWidthPx * kHeightPx, default_palette[0]) {}

    // Writes all 128 pixels of the cell, so it wipes whatever was drawn there before. A glyph
    // takes 16 rows of 8 entries in the font table, so 'A' (65) starts at entry 8320.
    void put(int row, int column, uint8_t code, int fg, int bg) {
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 8; ++x) {
                const bool on = font_8x16[code * 128 + y * 8 + x] != 0;
                pixel(row, column, x, y) = default_palette[on ? fg : bg];
            }
        }
    }
    void put_text(int row, int column, std::string_view text, int fg, int bg) {
        for (char c : text) put(row, column++, static_cast<uint8_t>(c), fg, bg);
    }
    // Colours full 8-pixel rows whatever the glyph has there, as a cursor does. It must come after
    // put(), which would overwrite it.
    void paint_rows(int row, int column, int first, int count, int colour) {
        for (int y = first; y < first + count; ++y) {
            for (int x = 0; x < 8; ++x) pixel(row, column, x, y) = default_palette[colour];
        }
    }
    // Rows and columns count from 1, x and y within the cell from 0. Cell (25, 80) with x 7 and y
    // 15 gives 399 * 640 + 639 = 255999, the last pixel of the buffer. Nothing checks the range.
    uint32_t& pixel(int row, int column, int x, int y) {
        return pixels_[static_cast<size_t>(((row - 1) * 16 + y) * kWidthPx + (column - 1) * 8 + x)];
    }
    DecodedScreen decode() const { return decode_text_screen(pixels_.data(), kWidthPx, kHeightPx); }
    const std::vector<uint32_t>& pixels() const { return pixels_; }

  private:
    std::vector<uint32_t> pixels_;
};

class ScreenDecoderTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { fonts_and_palettes_init(); }
};

TEST_F(ScreenDecoderTest, ReadsTextColoursAndPositions) {
    TextPicture picture;
    picture.put_text(1, 1, "KELDORA", 15, 1);
    picture.put_text(3, 5, "Your guess? 123", 7, 0);
    picture.put_text(25, 74, "20 left", 14, 4);
    const DecodedScreen screen = picture.decode();

    ASSERT_TRUE(screen.valid);
    EXPECT_EQ(screen.unmatched_cells(), 0);
    // Four blanks, 15 characters and 61 blanks make the full 80 columns; row_text keeps the
    // trailing blanks that trimmed_row drops.
    EXPECT_EQ(screen.row_text(3), "    Your guess? 123" + std::string(61, ' '));
    EXPECT_EQ(screen.trimmed_row(3), "    Your guess? 123");
    EXPECT_EQ(screen.trimmed_row(2), "");
    EXPECT_EQ(screen.trimmed_row(25), std::string(73, ' ') + "20 left");
    EXPECT_EQ(screen.text().substr(0, 9), "KELDORA\n\n");
    // The text starts in column 5 and "Your " takes five columns, so the match begins in column
    // 10.
    const TextPosition guess = screen.find_text("guess?");
    EXPECT_EQ(guess.row, 3);
    EXPECT_EQ(guess.column, 10);
    EXPECT_FALSE(screen.find_text("absent").found());
    EXPECT_EQ(screen.cell(1, 1).fg, 15);
    EXPECT_EQ(screen.cell(1, 1).bg, 1);
    EXPECT_EQ(screen.cell(25, 80).code, 't');
    EXPECT_EQ(screen.cell(25, 80).fg, 14);
    EXPECT_EQ(screen.cell(25, 80).bg, 4);
    EXPECT_EQ(screen.cell(2, 1).code, ' ');
    EXPECT_EQ(screen.cell(2, 1).fg, -1) << "a blank cell shows no foreground";
    EXPECT_EQ(screen.cell(2, 1).bg, 0);
    EXPECT_FALSE(screen.cursor().found());
}

// Whatever an ambiguous cell decodes as, drawing the decoded cell must give the same pixels.
TEST_F(ScreenDecoderTest, EveryCodeInEveryColourPairDrawsBackIdentically) {
    const std::pair<int, int> colour_pairs[] = {{7, 0}, {14, 1}, {0, 7}, {15, 4}, {1, 14}};
    for (auto [fg, bg] : colour_pairs) {
        TextPicture picture;
        // Codes run 80 to a row, so code 255 lands in row 4, column 16.
        for (int code = 0; code < 256; ++code) {
            picture.put(1 + code / 80, 1 + code % 80, static_cast<uint8_t>(code), fg, bg);
        }
        const DecodedScreen screen = picture.decode();
        ASSERT_EQ(screen.unmatched_cells(), 0) << "colours " << fg << " on " << bg;
        TextPicture redrawn;
        for (int code = 0; code < 256; ++code) {
            const DecodedCell& cell = screen.cell(1 + code / 80, 1 + code % 80);
            // A blank cell has fg -1, which would index before the palette. Its background stands
            // in, and since a blank glyph has no foreground pixels the drawing is the same.
            redrawn.put(1 + code / 80, 1 + code % 80, cell.code, cell.fg < 0 ? cell.bg : cell.fg,
                        cell.bg);
            // Only the codes between space and 0x7F must come back exactly; the others may decode
            // as another code with the same pixels.
            if (code > 0x20 && code < 0x7F) {
                EXPECT_EQ(cell.code, code) << "printable code " << code;
                EXPECT_EQ(cell.fg, fg) << "printable code " << code;
            }
        }
        EXPECT_EQ(redrawn.pixels(), picture.pixels()) << "colours " << fg << " on " << bg;
    }
}

TEST_F(ScreenDecoderTest, AmbiguousCellsFollowTheDocumentedPreference) {
    struct Case {
        const char* name;
        uint8_t code;
        int fg, bg;
        uint8_t expected_code;
        int expected_fg, expected_bg;
    };
    // An upper half block in 1 on 14 has the same pixels as a lower half block in 14 on 1, and the
    // reading with the dark background is expected. A solid block in 4 hides its background 1
    // altogether, so it reads as a space on 4.
    const Case cases[] = {
        {"lower half block", 0xDC, 14, 1, 0xDC, 14, 1},
        {"upper half block with a bright background", 0xDF, 1, 14, 0xDC, 14, 1},
        {"inverse bullet, both backgrounds dark", 0x08, 7, 0, 0x07, 0, 7},
        {"solid block", 0xDB, 4, 1, 0x20, -1, 4},
        {"code 255 is blank", 0xFF, 15, 2, 0x20, -1, 2},
        {"NUL is blank", 0x00, 15, 3, 0x20, -1, 3},
    };
    for (const Case& c : cases) {
        TextPicture picture;
        picture.put(10, 40, c.code, c.fg, c.bg);
        const DecodedCell cell = picture.decode().cell(10, 40);
        EXPECT_TRUE(cell.matched) << c.name;
        EXPECT_EQ(cell.code, c.expected_code) << c.name;
        EXPECT_EQ(cell.fg, c.expected_fg) << c.name;
        EXPECT_EQ(cell.bg, c.expected_bg) << c.name;
    }
}

TEST_F(ScreenDecoderTest, SeesThroughCursorRows) {
    struct Case {
        const char* name;
        uint8_t code;
        int first_row, rows;  // cursor rows painted in the foreground colour
    };
    // The painted rows hide part of the glyph, so the decoder must find the code from the rows
    // left. The insert cursor covers rows 8 to 15, which leaves only the top half of the '7'.
    const Case cases[] = {
        {"default cursor on a letter", 'A', 14, 1},
        {"default cursor on a space", ' ', 14, 1},
        {"two-row cursor on an underscore", '_', 13, 2},
        {"insert cursor on a digit", '7', 8, 8},
        {"top cursor rows 2 and 3", 'g', 2, 2},
    };
    for (const Case& c : cases) {
        TextPicture picture;
        // The neighbours in columns 31 and 33 show that the cursor cell does not disturb the cells
        // beside it. The space between them is replaced by the next call.
        picture.put_text(12, 31, "x y", 7, 0);
        picture.put(12, 32, c.code, 14, 1);
        picture.paint_rows(12, 32, c.first_row, c.rows, 14);
        const DecodedScreen screen = picture.decode();
        const DecodedCell& cell = screen.cell(12, 32);
        EXPECT_TRUE(cell.matched) << c.name;
        EXPECT_EQ(cell.code, c.code) << c.name;
        EXPECT_EQ(cell.fg, 14) << c.name;
        EXPECT_EQ(cell.bg, 1) << c.name;
        EXPECT_TRUE(cell.cursor) << c.name;
        EXPECT_EQ(screen.cursor().row, 12) << c.name;
        EXPECT_EQ(screen.cursor().column, 32) << c.name;
        // Columns count from 1 but string offsets from 0, so offset 30 is column 31.
        EXPECT_EQ(screen.row_text(12).substr(30, 3), (std::string{'x', char(c.code), 'y'}))
            << c.name;
    }
}

TEST_F(ScreenDecoderTest, FullHeightCursorLooksLikeASolidCell) {
    TextPicture picture;
    picture.put(5, 5, 'A', 7, 0);
    // With all 16 rows painted nothing of the 'A' is left, and the pixels equal those of a space
    // on background 7. The cell therefore cannot be reported as a cursor.
    picture.paint_rows(5, 5, 0, 16, 7);
    const DecodedCell cell = picture.decode().cell(5, 5);
    EXPECT_EQ(cell.code, ' ');
    EXPECT_EQ(cell.bg, 7);
    EXPECT_FALSE(cell.cursor);
}

TEST_F(ScreenDecoderTest, ToleratesRoundingButNotForeignColours) {
    TextPicture picture;
    picture.put_text(1, 1, "ok", 10, 0);
    // Adds 10 to each of the three colour bytes of a single pixel, which must still count as the
    // same palette entry.
    picture.pixel(1, 1, 3, 3) += 0x000A0A0A;  // a renderer's rounding: same colour
    picture.put_text(2, 1, "ab", 7, 0);
    picture.pixel(2, 2, 0, 0) = 0xFF123456;  // not a text colour
    picture.put(3, 1, 'c', 7, 0);
    // Each colour here is in the palette, but a text cell has only a foreground and a background,
    // so three of them match no glyph. This cell and the one at (2, 2) make the two unmatched
    // cells counted below.
    picture.pixel(3, 1, 0, 0) = default_palette[4];  // a third colour in one cell
    const DecodedScreen screen = picture.decode();
    EXPECT_EQ(screen.row_text(1).substr(0, 2), "ok");
    EXPECT_EQ(screen.row_text(2).substr(0, 2), std::string("a") + DecodedScreen::kUnknownChar);
    EXPECT_FALSE(screen.cell(3, 1).matched);
    EXPECT_EQ(screen.unmatched_cells(), 2);
}

TEST_F(ScreenDecoderTest, DecodesWithAGivenPalette) {
    uint32_t palette[16];
    // Each entry is 15 brighter per channel than the one before: entry 2 is 0xFF1E1E1E and entry 9
    // is 0xFF878787. The largest channel value is 225, so no byte carries into the next.
    for (uint32_t i = 0; i < 16; ++i) palette[i] = 0xFF000000u | (i * 0x0F0F0F);  // greys
    // The whole picture is filled with entry 2, so the cells around the 'Q' are blanks of this
    // palette too and none goes unmatched.
    std::vector<uint32_t> pixels(kWidthPx * kHeightPx, palette[2]);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 8; ++x) {
            if (font_8x16['Q' * 128 + y * 8 + x])
                pixels[static_cast<size_t>(y * kWidthPx + x)] = palette[9];
        }
    }
    const DecodedScreen screen = decode_text_screen(pixels.data(), kWidthPx, kHeightPx, palette);
    EXPECT_EQ(screen.cell(1, 1).code, 'Q');
    EXPECT_EQ(screen.cell(1, 1).fg, 9);
    EXPECT_EQ(screen.cell(1, 1).bg, 2);
    EXPECT_EQ(screen.unmatched_cells(), 0);
}

TEST_F(ScreenDecoderTest, RejectsPicturesSmallerThanTheScreen) {
    // One pixel less than the 640 that 80 columns need.
    const std::vector<uint32_t> small(639 * 400, 0xFF000000u);
    EXPECT_FALSE(decode_text_screen(small.data(), 639, 400).valid);
    EXPECT_FALSE(decode_text_screen(nullptr, kWidthPx, kHeightPx).valid);
    // Even a picture of no size gives a screen that can be queried, with all its cells counted as
    // unmatched.
    const DecodedScreen screen = decode_text_screen(small.data(), 0, 0);
    EXPECT_EQ(screen.unmatched_cells(), DecodedScreen::kColumns * DecodedScreen::kRows);
}

TEST_F(ScreenDecoderTest, LargerPictureDecodesItsTopLeftCorner) {
    constexpr int kWidePx = 800;
    std::vector<uint32_t> pixels(kWidePx * 450, default_palette[0]);
    TextPicture picture;
    picture.put_text(25, 1, "Press any key to continue", 7, 0);
    for (int y = 0; y < kHeightPx; ++y) {
        // The copy goes row by row because the widths differ: row y starts at y * 640 in the
        // source and at y * 800 in the target. Text row 25 covers pixel rows 384 to 399, so it is
        // found only if the decoder steps by the width it was given.
        std::copy_n(picture.pixels().begin() + y * kWidthPx, kWidthPx,
                    pixels.begin() + y * kWidePx);
    }
    const DecodedScreen screen = decode_text_screen(pixels.data(), kWidePx, 450);
    EXPECT_EQ(screen.find_text("Press any key").row, 25);
}

}  // namespace
