// Built-in fonts, palettes, text attributes, the blink switch and the code-page table.
#include "display/fonts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "console/screen.h"
#include "errors/errors.h"
#include "tests/display/display_fixture.h"

namespace {

using display_test::row_bits;

// Compares the built-in glyphs, font metrics, palettes, attribute decoding and code-page
// conversion with values written out by hand. The tables, the blink switch and pending_error are
// globals that several tests change, so the fixture resets the errors and rebuilds the tables both
// before and after each test. Glyph tests go through glyph_rows, which turns a glyph into one byte
// per row that can be set beside a bit pattern.
class FontsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        errors_reset_for_tests();
        fonts_and_palettes_init();
    }
    void TearDown() override {
        errors_reset_for_tests();
        fonts_and_palettes_init();
    }
};

// A glyph stores one byte per pixel and 8 per row, so row y starts at bits + y * 8. Double-width
// fonts are stored the same way, so they give the same rows as their narrow partners. A missing
// glyph has height 0 and gives an empty vector.
std::vector<uint8_t> glyph_rows(int32_t font, uint8_t code) {
    const glyph_info glyph = glyph_lookup(font, code);
    std::vector<uint8_t> rows;
    for (int32_t y = 0; y < glyph.height; ++y) rows.push_back(row_bits(glyph.bits + y * 8));
    return rows;
}

TEST_F(FontsTest, GlyphOfAInEveryBuiltInFont) {
    const std::vector<uint8_t> a16 = {0x00, 0x00, 0x10, 0x38, 0x6C, 0xC6, 0xC6, 0xFE,
                                      0xC6, 0xC6, 0xC6, 0xC6, 0x00, 0x00, 0x00, 0x00};
    // The 14-line font is the 16-line one without its first and last row.
    const std::vector<uint8_t> a14(a16.begin() + 1, a16.end() - 1);
    const std::vector<uint8_t> a8 = {0x30, 0x78, 0xCC, 0xCC, 0xFC, 0xCC, 0xCC, 0x00};
    struct Case {
        int32_t font;
        const std::vector<uint8_t>& rows;
        int32_t width;
        bool doubled;
    };
    // Each odd font number is the double-width form of the even one before it: the same rows,
    // shown 16 pixels wide instead of 8.
    const Case cases[] = {
        {8, a8, 8, false},   {9, a8, 16, true},   {14, a14, 8, false},
        {15, a14, 16, true}, {16, a16, 8, false}, {17, a16, 16, true},
    };
    for (const Case& c : cases) {
        const glyph_info glyph = glyph_lookup(c.font, 'A');
        EXPECT_EQ(glyph_rows(c.font, 'A'), c.rows) << "font " << c.font;
        EXPECT_EQ(glyph.width, c.width) << "font " << c.font;
        EXPECT_EQ(glyph.doubled, c.doubled) << "font " << c.font;
        EXPECT_EQ(font_width[c.font], c.width) << "font " << c.font;
        EXPECT_EQ(font_height[c.font], int32_t(c.rows.size())) << "font " << c.font;
        EXPECT_EQ(font_flags[c.font], 16) << "font " << c.font << " is monospace";
    }
}

TEST_F(FontsTest, OtherFontNumbersHaveNoGlyphsAndNoMetrics) {
    for (int32_t font : {-1, 0, 7, 10, 13, 18, 31, 32, 1000}) {
        const glyph_info glyph = glyph_lookup(font, 'A');
        EXPECT_EQ(glyph.height, 0) << "font " << font;
        // A height of 0 is what marks a missing glyph; the pointer is non-null even then.
        EXPECT_NE(glyph.bits, nullptr) << "font " << font;
        // The metric tables have kFontCount entries, so numbers outside that range may be passed
        // to glyph_lookup but not used as an index here.
        if (font >= 0 && font < kFontCount) {
            EXPECT_EQ(font_width[font], 0) << "font " << font;
        }
    }
}

TEST_F(FontsTest, GlyphTablesHoldOnlyFullBytesAndBlankSpaces) {
    // Looks at the raw bytes because row_bits counts any non-zero byte as lit and would hide a
    // value such as 0x01.
    for (uint8_t byte : font_8x8) ASSERT_TRUE(byte == 0x00 || byte == 0xFF);
    for (uint8_t byte : font_8x16) ASSERT_TRUE(byte == 0x00 || byte == 0xFF);
    for (int code : {0x00, 0x20, 0xFF}) {
        for (int32_t font : {8, 16}) {
            for (uint8_t row : glyph_rows(font, uint8_t(code))) {
                EXPECT_EQ(row, 0) << "code " << code << " font " << font;
            }
        }
    }
}

TEST_F(FontsTest, GraphicShapesOfCodePage437) {
    struct Case {
        int32_t font;
        uint8_t code;
        std::vector<uint8_t> rows;
    };
    // Each byte is a row with its leftmost pixel in the high bit. The light shade alternates 0x22
    // and 0x88, two lit pixels of eight, so a quarter of the cell is lit.
    const Case cases[] = {
        {8, 0x01, {0x7E, 0x81, 0xA5, 0x81, 0xBD, 0x99, 0x81, 0x7E}},  // smiley
        {8, 0xDB, std::vector<uint8_t>(8, 0xFF)},                     // full block
        {8, 0xB0, {0x22, 0x88, 0x22, 0x88, 0x22, 0x88, 0x22, 0x88}},  // light shade
        {16, 0xDB, std::vector<uint8_t>(16, 0xFF)},
        {16, 0x7F, {0, 0, 0, 0, 0x10, 0x38, 0x6C, 0xC6, 0xC6, 0xC6, 0xFE, 0, 0, 0, 0, 0}},  // house
    };
    for (const Case& c : cases) {
        EXPECT_EQ(glyph_rows(c.font, c.code), c.rows)
            << "font " << c.font << " code " << int(c.code);
    }
}

// Rows that tell the IBM ROM shapes from the look-alikes of console fonts: the dotted zero,
// the wide minus, the "@" that starts on row 3, the integral's top, and the 8x8 BIOS "2", ";"
// and "S" (the CGA character ROM draws those three otherwise).
TEST_F(FontsTest, ShapesThatTellTheRomFontsFromLookAlikes) {
    struct Case {
        int32_t font;
        uint8_t code;
        std::vector<uint8_t> rows;
    };
    // In the zero, the two middle rows are 0xD6 where the sides alone would be 0xC6; the extra bit
    // 0x10 is the dot.
    const Case cases[] = {
        {16, '0', {0, 0, 0x38, 0x6C, 0xC6, 0xC6, 0xD6, 0xD6, 0xC6, 0xC6, 0x6C, 0x38, 0, 0, 0, 0}},
        {16, '-', {0, 0, 0, 0, 0, 0, 0, 0xFE, 0, 0, 0, 0, 0, 0, 0, 0}},
        {16, '@', {0, 0, 0, 0x7C, 0xC6, 0xC6, 0xDE, 0xDE, 0xDE, 0xDC, 0xC0, 0x7C, 0, 0, 0, 0}},
        {16, 0xF4, {0, 0, 0x0E, 0x1B, 0x1B, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18,
                    0x18, 0x18}},
        {8, '2', {0x78, 0xCC, 0x0C, 0x38, 0x60, 0xCC, 0xFC, 0x00}},
        {8, ';', {0x00, 0x30, 0x30, 0x00, 0x00, 0x30, 0x30, 0x60}},
        {8, 'S', {0x78, 0xCC, 0xE0, 0x70, 0x1C, 0xCC, 0x78, 0x00}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(glyph_rows(c.font, c.code), c.rows)
            << "font " << c.font << " code " << int(c.code);
    }
    // In the ninth-column characters' 8-pixel form the rightmost column stays empty, so
    // neighbours never touch ("my number").
    const uint8_t open_right[] = {'M', 'T', 'V', 'W', 'X', 'Y', 'Z', 'm',  'v',
                                  'w', 'x', 0x1D, 0x91, 0x9B, 0x9D, 0x9E, 0xAB, 0xAC};
    for (const uint8_t code : open_right) {
        // Bit 0 is the rightmost pixel, since row_bits shifts the leftmost one up to bit 7.
        for (const uint8_t row : glyph_rows(16, code)) EXPECT_EQ(row & 1, 0) << "code " << int(code);
    }
}

TEST_F(FontsTest, DefaultPaletteEntries) {
    struct Case {
        int index;
        uint32_t colour;
    };
    // Picks entries where the runs begin, end or change: 16 to 31 climb from black to white, and
    // 32 starts the hues at blue. The strongest component drops from 0xFF to 0x71 at entry 104 and
    // to 0x41 at entry 176.
    const Case cases[] = {
        {0, 0x000000},   {1, 0x0000AA},   {6, 0xAA5500},   {7, 0xAAAAAA},   {8, 0x555555},
        {9, 0x5555FF},   {14, 0xFFFF55},  {15, 0xFFFFFF},  {16, 0x000000},  {17, 0x141414},
        {23, 0x616161},  {31, 0xFFFFFF},  {32, 0x0000FF},  {35, 0xBE00FF},  {36, 0xFF00FF},
        {40, 0xFF0000},  {44, 0xFFFF00},  {48, 0x00FF00},  {52, 0x00FFFF},  {55, 0x0041FF},
        {56, 0x7D7DFF},  {80, 0xB6B6FF},  {104, 0x000071}, {128, 0x393971}, {152, 0x515171},
        {176, 0x000041}, {200, 0x202041}, {224, 0x2D2D41}, {247, 0x2D3141}, {248, 0x000000},
        {255, 0x000000},
    };
    for (const Case& c : cases) {
        // The table above lists only red, green and blue; every entry of the real palette also has
        // a full alpha byte.
        EXPECT_EQ(default_palette[c.index], 0xFF000000 | c.colour) << "entry " << c.index;
    }
}

TEST_F(FontsTest, EgaPaletteAndMonoPseudoColours) {
    // The index has six bits: 0 to 2 add 0xAA to blue, green and red, and 3 to 5 add 0x55 to the
    // same three. So 6 (000110) is 0xAAAA00, while 20 (010100) takes 0xAA of red and 0x55 of
    // green, which makes brown.
    EXPECT_EQ(ega_palette[6], 0xFFAAAA00u);
    EXPECT_EQ(ega_palette[20], 0xFFAA5500u);
    EXPECT_EQ(ega_palette[56], 0xFF555555u);
    EXPECT_EQ(ega_palette[63], 0xFFFFFFFFu);
    // The nine entries pair two of the levels black, grey and white: entry k shows level k / 3 in
    // phase 0 and level k % 3 in phase 1. Entry 5 is grey and then white, while 0, 4 and 8 look
    // the same in both phases.
    const uint32_t phase0[9] = {0,        0,        0,        0x808080, 0x808080,
                                0x808080, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};
    const uint32_t phase1[9] = {0,        0x808080, 0xFFFFFF, 0,       0x808080,
                                0xFFFFFF, 0,        0x808080, 0xFFFFFF};
    for (int k = 0; k < 9; ++k) {
        EXPECT_EQ(mono_pseudo_colours[0][k], phase0[k]) << "phase 0 entry " << k;
        EXPECT_EQ(mono_pseudo_colours[1][k], phase1[k]) << "phase 1 entry " << k;
    }
}

TEST_F(FontsTest, TextAttributeDecoding) {
    struct Case {
        uint8_t attribute;
        bool blink;
        int phase;
        uint8_t fg, bg;
    };
    // The low four bits are the foreground and bits 4 to 6 the background. Bit 7 means blink when
    // the switch is on, and otherwise adds 8 to the background. 0x9E therefore has foreground 14
    // and background 1 with blink, or 9 without. In phase 1 a blinking cell takes its background
    // colour as foreground, which hides the character.
    const Case cases[] = {
        {0x07, true, 0, 7, 0},   {0x07, true, 1, 7, 0},    // grey on black never blinks
        {0x9E, true, 0, 14, 1},  {0x9E, true, 1, 1, 1},    // yellow on blue, hidden: solid blue
        {0x9E, false, 0, 14, 9}, {0x9E, false, 1, 14, 9},  // light blue background, no blink
        {0x70, true, 1, 0, 7},   {0xFF, true, 1, 7, 7},   {0xFF, false, 1, 15, 15},
    };
    for (const Case& c : cases) {
        blink_enabled = c.blink;
        const text_colours colours = decode_text_attribute(c.attribute, c.phase);
        EXPECT_EQ(colours.fg, c.fg)
            << "attribute " << int(c.attribute) << " blink " << c.blink << " phase " << c.phase;
        EXPECT_EQ(colours.bg, c.bg)
            << "attribute " << int(c.attribute) << " blink " << c.blink << " phase " << c.phase;
    }
}

TEST_F(FontsTest, BlinkSwitchAndAttributeControllerPort) {
    // The state reads as -1 for on and 0 for off, and blink is on after initialisation.
    EXPECT_EQ(blink_switch_state(), -1);
    set_blink_switch(0);
    EXPECT_EQ(blink_switch_state(), 0);
    set_blink_switch(1);
    EXPECT_EQ(blink_switch_state(), -1);
    // Passing back the -1 that blink_switch_state gives for "on" turns blinking off.
    set_blink_switch(-1);  // only 1 turns it on
    EXPECT_FALSE(blink_enabled);
    // Only bit 3 of the written value decides: 0x08 sets just that bit, and 0xF7 sets every bit
    // but that one.
    attribute_controller_write(0x08);
    EXPECT_TRUE(blink_enabled);
    attribute_controller_write(0xF7);
    EXPECT_FALSE(blink_enabled);
    pending_error = 5;
    set_blink_switch(1);
    EXPECT_FALSE(blink_enabled) << "a pending error leaves the switch alone";
}

// The palette a fresh image of each mode gets; entries not named keep the sentinel.
TEST_F(FontsTest, ResetPaletteByMode) {
    struct Case {
        uint16_t mode;
        uint8_t bytes_per_pixel;
        std::vector<std::pair<int, uint32_t>> entries;  // index, colour
        int first_untouched;
    };
    // first_untouched is the number of entries the mode fills, 256 standing for the whole palette.
    // Modes 2 and 11 get colours whose top byte is 0, unlike the other modes listed.
    const Case cases[] = {
        {0, 2, {{0, 0xFF000000}, {6, 0xFFAA5500}, {7, 0xFFAAAAAA}, {15, 0xFFFFFFFF}}, 16},
        {1, 1, {{0, 0xFF000000}, {1, 0xFF00AAAA}, {2, 0xFFAA00AA}, {3, 0xFFAAAAAA}}, 4},
        {2, 1, {{0, 0x00000000}, {1, 0x00FFFFFF}}, 2},
        {11, 1, {{0, 0x00000000}, {1, 0x00FFFFFF}}, 2},
        {9, 1, {{6, 0xFFAA5500}, {8, 0xFF555555}, {15, 0xFFFFFFFF}}, 16},
        {12, 1, {{6, 0xFFAA5500}, {12, 0xFFFF5555}}, 16},
        {13, 1, {{40, 0xFFFF0000}, {255, 0xFF000000}}, 256},
        {256, 1, {{32, 0xFF0000FF}}, 256},
    };
    constexpr uint32_t kSentinel = 0x12345678;
    for (const Case& c : cases) {
        uint32_t palette[256];
        // Fills the palette with a value that no mode uses, so that a write past the mode's own
        // entries shows up.
        std::fill(std::begin(palette), std::end(palette), kSentinel);
        screen_image image{};
        image.mode = c.mode;
        image.bytes_per_pixel = c.bytes_per_pixel;
        image.palette = palette;
        reset_palette(&image);
        for (auto [index, colour] : c.entries) {
            EXPECT_EQ(palette[index], colour) << "mode " << c.mode << " entry " << index;
        }
        // With a full palette there is no entry left to look at, and index 256 would lie outside
        // the array.
        if (c.first_untouched < 256) {
            EXPECT_EQ(palette[c.first_untouched], kSentinel) << "mode " << c.mode;
        }
    }
}

TEST_F(FontsTest, ResetPaletteOfModeTenAndOfImagesWithoutPalette) {
    uint32_t palette[256] = {};
    screen_image image{};
    image.mode = 10;
    image.bytes_per_pixel = 1;
    image.palette = palette;
    reset_palette(&image);
    // Mode 10 stores indexes into mono_pseudo_colours here, not colours. Entry 4 stays black and 5
    // stays grey (index 4), 6 goes between white and black (index 6), and 7 stays white (index 8).
    EXPECT_EQ(palette[4], 0u);
    EXPECT_EQ(palette[5], 4u);
    EXPECT_EQ(palette[6], 6u);
    EXPECT_EQ(palette[7], 8u);
    image.mode = 32;
    image.bytes_per_pixel = 4;
    // A mark that a reset would overwrite. The palette pointer is still set, so only the image's
    // format can keep the palette from being filled.
    palette[0] = 1;
    reset_palette(&image);
    EXPECT_EQ(palette[0], 1u) << "a 32-bit image has no palette";
    image.mode = 0;
    image.palette = nullptr;
    reset_palette(&image);  // nothing to fill, nothing touched
    reset_palette(nullptr);
}

TEST_F(FontsTest, CodepageTableStartsAsCodePage437) {
    struct Case {
        int32_t code;
        int32_t code_point;
    };
    const Case cases[] = {
        {0x00, 0x0020}, {0x01, 0x263A}, {0x10, 0x25BA}, {0x1F, 0x25BC}, {0x20, 0x0020},
        {0x41, 0x0041}, {0x7E, 0x007E}, {0x7F, 0x2302}, {0x80, 0x00C7}, {0xB0, 0x2591},
        {0xC9, 0x2554}, {0xE0, 0x03B1}, {0xFE, 0x25A0}, {0xFF, 0x0020},
    };
    for (const Case& c : cases) EXPECT_EQ(codepage_get(c.code), c.code_point) << "code " << c.code;
    // Codes 0x00, 0x20 and 0xFF all map to the space, and the search gives the lowest.
    EXPECT_EQ(codepage_find(0x0020), 0) << "code 0 maps to the space too";
    EXPECT_EQ(codepage_find(0x2554), 0xC9);
    // A result of 0 is therefore ambiguous: it can mean code 0 or no match at all.
    EXPECT_EQ(codepage_find(0x1234), 0) << "not in the table";
}

TEST_F(FontsTest, CodepageSetAndItsErrors) {
    // Success returns the code that was set, and the new entry is seen by both lookup directions
    // at once.
    EXPECT_EQ(codepage_set(0x20AC, 0xD5), 0xD5);
    EXPECT_EQ(codepage_get(0xD5), 0x20AC);
    EXPECT_EQ(codepage_find(0x20AC), 0xD5);
    struct Case {
        int32_t code_point, code;
    };
    // Each row breaks one limit, just outside the ranges 0 to 0xFFFF for code points and 0 to 255
    // for codes.
    const Case bad[] = {{-1, 0x41}, {0x10000, 0x41}, {0x41, -1}, {0x41, 256}};
    for (const Case& c : bad) {
        errors_reset_for_tests();
        EXPECT_EQ(codepage_set(c.code_point, c.code), 0);
        EXPECT_EQ(pending_error, 5) << "set " << c.code_point << " at " << c.code;
        EXPECT_EQ(codepage_table[0x41], 0x41) << "unchanged";
    }
    for (int32_t code : {-1, 256}) {
        errors_reset_for_tests();
        EXPECT_EQ(codepage_get(code), 0);
        EXPECT_EQ(pending_error, 5) << "get " << code;
    }
    // With an error pending neither touches the table nor raises another.
    pending_error = 9;
    // Both calls have valid arguments, so the zeros come from the pending error alone.
    EXPECT_EQ(codepage_set(0x263A, 0x41), 0);
    EXPECT_EQ(codepage_get(0x41), 0);
    EXPECT_EQ(pending_error, 9);
    EXPECT_EQ(codepage_table[0x41], 0x41);
}

TEST_F(FontsTest, CodepageConvert) {
    const uint8_t text[] = {'A', 0x01, 0xE0, 0xFF};
    uint16_t utf16[8];
    // Non-zero filler, so that the closing 0 in the comparison must have been written by the call.
    std::memset(utf16, 0xAB, sizeof utf16);
    // The result counts bytes without the terminator: 4 characters x 2 = 8, although 10 bytes are
    // written.
    EXPECT_EQ(
        codepage_convert(text, 4, TextUnits::Codepage8, utf16, sizeof utf16, TextUnits::Utf16), 8);
    const uint16_t expected16[] = {0x41, 0x263A, 0x03B1, 0x20, 0};
    EXPECT_EQ(std::memcmp(utf16, expected16, sizeof expected16), 0);

    uint32_t utf32[8];
    EXPECT_EQ(
        codepage_convert(text, 4, TextUnits::Codepage8, utf32, sizeof utf32, TextUnits::Utf32), 16);
    EXPECT_EQ(utf32[1], 0x263Au);
    EXPECT_EQ(utf32[4], 0u);

    // Input lengths round down to whole units; UTF-32 copied to UTF-16 keeps the low 16 bits.
    const uint32_t wide[] = {0x41, 0x1F600};
    // 9 bytes hold two whole UTF-32 units, which become two UTF-16 units or 4 bytes. 0x1F600 loses
    // its high part and arrives as 0xF600, not as a surrogate pair.
    EXPECT_EQ(codepage_convert(wide, 9, TextUnits::Utf32, utf16, sizeof utf16, TextUnits::Utf16),
              4);
    EXPECT_EQ(utf16[1], 0xF600);
    EXPECT_EQ(utf16[2], 0);
    const uint16_t narrow[] = {0x263A, 0x41};
    EXPECT_EQ(codepage_convert(narrow, 3, TextUnits::Utf16, utf32, sizeof utf32, TextUnits::Utf32),
              4);
    EXPECT_EQ(utf32[0], 0x263Au);
    // An earlier call left 0x263A here, so the zero shows that 3 input bytes counted as one unit,
    // followed by the terminator.
    EXPECT_EQ(utf32[1], 0u);
}

TEST_F(FontsTest, CodepageConvertNeverWritesPastTheOutput) {
    const uint8_t text[] = "ABCDEFGH";
    uint16_t out[4] = {0xEEEE, 0xEEEE, 0xEEEE, 0xEEEE};
    // Room for three units: two characters and the terminator.
    EXPECT_EQ(codepage_convert(text, 8, TextUnits::Codepage8, out, 6, TextUnits::Utf16), 4);
    EXPECT_EQ(out[2], 0);
    // The unit just past the 6 bytes offered still has its filler, so the terminator went inside
    // the limit.
    EXPECT_EQ(out[3], 0xEEEE);
    // One byte cannot hold a 2-byte unit.
    EXPECT_EQ(codepage_convert(text, 8, TextUnits::Codepage8, out, 1, TextUnits::Utf16), 0);
    EXPECT_EQ(out[0], 'A') << "no room even for the terminator: nothing written";
    EXPECT_EQ(codepage_convert(text, -5, TextUnits::Codepage8, out, 8, TextUnits::Utf16), 0);
    EXPECT_EQ(out[0], 0) << "nothing to convert: just the terminator";
    // A null input, an 8-bit code page as output and an unknown unit type are all turned down with
    // 0.
    EXPECT_EQ(codepage_convert(nullptr, 8, TextUnits::Codepage8, out, 8, TextUnits::Utf16), 0);
    EXPECT_EQ(codepage_convert(text, 8, TextUnits::Codepage8, out, 8, TextUnits::Codepage8), 0);
    EXPECT_EQ(codepage_convert(text, 8, TextUnits(0), out, 8, TextUnits::Utf16), 0);
}

}  // namespace
