// The message box's text decoding, line wrapping and geometry, without an X server.
#include <gtest/gtest.h>

#include "platform/x11/message_box_x11_layout.h"

namespace {

// A cell font: every glyph 10 pixels wide, so 100 pixels hold 10 glyphs.
constexpr int kGlyphPx = 10;
int cell_width(char32_t) { return kGlyphPx; }

// Turns a case's text back into bytes that a failure message can stream.
std::string utf8(const std::u32string& text) { return encode_utf8(text); }

// A byte that belongs to no valid sequence becomes the character of the same value, and decoding
// goes on with the next byte, so nothing is dropped. ED A0 80 would be the surrogate U+D800 and
// therefore gives three characters, one for each byte.
TEST(MessageBoxText, DecodesUtf8AndKeepsStrayBytesAsLatin1) {
    struct Case {
        const char* name;
        std::string bytes;
        std::u32string expected;
    };
    // The NUL case passes its length on both sides, because a string built from a bare literal
    // would end at the NUL.
    const Case cases[] = {
        {"ascii", "Line: 40", U"Line: 40"},
        {"two-byte", "caf\xC3\xA9", U"caf\u00E9"},
        {"three-byte", "\xE2\x82\xAC", U"\u20AC"},
        {"four-byte", "\xF0\x9F\x98\x80", U"\U0001F600"},
        {"truncated sequence", "a\xC3", U"a\u00C3"},
        {"overlong slash", "\xC0\xAF", U"\u00C0\u00AF"},
        {"surrogate", "\xED\xA0\x80", U"\u00ED\u00A0\u0080"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", U"\u00F4\u0090\u0080\u0080"},
        {"code page 437 byte", "\x82t\x82", U"\u0082t\u0082"},
        {"embedded NUL", std::string("a\0b", 3), std::u32string(U"a\0b", 3)},
    };
    for (const Case& c : cases) {
        const std::u32string decoded = decode_utf8(c.bytes);
        EXPECT_EQ(decoded, c.expected) << c.name;
        // The round trip holds for characters, not bytes: a stray C3 decodes to U+00C3, which
        // encodes as C3 83 and decodes to U+00C3 again.
        EXPECT_EQ(decode_utf8(encode_utf8(decoded)), decoded) << c.name << ": round trip";
    }
}

TEST(MessageBoxText, EncodesNonScalarsAsReplacementAndTitlesAsLatin1) {
    // A surrogate and the first value past U+10FFFF each become U+FFFD, and the x between them
    // survives.
    EXPECT_EQ(encode_utf8(std::u32string{0xD800, U'x', 0x110000}), "\xEF\xBF\xBDx\xEF\xBF\xBD");
    EXPECT_EQ(encode_latin1(U"caf\u00E9 \u20AC"), "caf\xE9 ?");
}

TEST(MessageBoxText, WrapsAtSpacesAndBreaksLongWords) {
    struct Case {
        const char* name;
        std::u32string text;
        std::vector<std::u32string> expected;
    };
    // Lines hold 10 glyphs. "hello big" takes 9 and " world" would make 15, so the break falls
    // before "world". A word too long for any line starts on a new one and is cut every 10 glyphs,
    // which is why "ab" stands alone. The literal after \x01 is split because "c" would otherwise
    // be read as another hex digit.
    const Case cases[] = {
        {"fits", U"short", {U"short"}},
        {"empty", U"", {U""}},
        {"newlines", U"one\ntwo", {U"one", U"two"}},
        {"blank line kept", U"a\n\nb", {U"a", U"", U"b"}},
        {"CR LF", U"a\r\nb", {U"a", U"b"}},
        {"exactly full line", U"abcdefghij", {U"abcdefghij"}},
        {"break before word", U"hello big world", {U"hello big", U"world"}},
        {"spaces at the break vanish", U"abcde     fghij", {U"abcde", U"fghij"}},
        {"overflowing spaces", U"abcdefghij   klm", {U"abcdefghij", U"klm"}},
        {"long word", U"abcdefghijklmnopqrstuvwxy", {U"abcdefghij", U"klmnopqrst", U"uvwxy"}},
        {"short then long word", U"ab abcdefghijklmno", {U"ab", U"abcdefghij", U"klmno"}},
        {"leading spaces kept", U"  indented", {U"  indented"}},
        {"controls become spaces",
         U"a\tb\x01"
         U"c",
         {U"a b c"}},
        {"error dialog text",
         U"Line: 40 (in main module)\nSubscript out of range\nContinue?",
         {U"Line: 40", U"(in main", U"module)", U"Subscript", U"out of", U"range", U"Continue?"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(wrap_message_lines(c.text, 10 * kGlyphPx, cell_width), c.expected)
            << c.name << ": " << utf8(c.text);
    }
}

// The limit of 1 pixel is narrower than any glyph. Each line must still take one, or wrapping
// would never advance; the space goes at a break.
TEST(MessageBoxText, EveryLineKeepsAGlyphWhenNothingFits) {
    const auto lines = wrap_message_lines(U"abc de", 1, cell_width);
    EXPECT_EQ(lines, (std::vector<std::u32string>{U"a", U"b", U"c", U"d", U"e"}));
}

TEST(MessageBoxLayout, ButtonsSitSideBySideCentredAtTheBottom) {
    const MessageBoxLayout layout =
        layout_message_box(U"Line: 40 (in main module)\nSubscript out of range\nContinue?",
                           MessageBoxButtons::YesNo, {12, 3}, cell_width, 1280, 1024);
    ASSERT_EQ(layout.buttons.size(), 2u);
    const BoxRect& yes = layout.buttons[0].rect;
    const BoxRect& no = layout.buttons[1].rect;
    EXPECT_EQ(layout.buttons[0].answer, MessageBoxAnswer::Yes);
    EXPECT_EQ(layout.buttons[1].answer, MessageBoxAnswer::No);
    EXPECT_EQ(layout.lines.size(), 3u);
    EXPECT_EQ(yes.y, no.y);
    EXPECT_EQ(yes.y + yes.height, layout.height_px - kBoxPaddingPx);
    EXPECT_EQ(no.x - (yes.x + yes.width), kButtonGapPx);
    // Left margin against right margin, compared exactly: one odd pixel left over would fail this.
    EXPECT_EQ(yes.x, layout.width_px - (no.x + no.width)) << "centred";
    EXPECT_GE(layout.width_px, 25 * kGlyphPx + 2 * kBoxPaddingPx) << "the longest line fits";
    // Two line heights below the first baseline is the baseline of the third and last line.
    EXPECT_GT(yes.y, layout.first_baseline_px + 2 * layout.line_height_px) << "below the text";

    EXPECT_EQ(button_at(layout, yes.x + 1, yes.y + 1), 0);
    // The last pixel inside is at x + width - 1; x + width itself already misses, as the final
    // check shows.
    EXPECT_EQ(button_at(layout, no.x + no.width - 1, no.y + no.height - 1), 1);
    EXPECT_EQ(button_at(layout, yes.x + yes.width + kButtonGapPx / 2, yes.y + 1), -1);
    EXPECT_EQ(button_at(layout, no.x + no.width, no.y), -1);
}

TEST(MessageBoxLayout, OkBoxHasOneDefaultButtonAndAMinimumWidth) {
    // One glyph is 10 pixels wide, so the minimum decides the width, with the padding added
    // outside it.
    const MessageBoxLayout layout =
        layout_message_box(U"7", MessageBoxButtons::Ok, {12, 3}, cell_width, 1280, 1024);
    ASSERT_EQ(layout.buttons.size(), 1u);
    EXPECT_EQ(layout.buttons[0].answer, MessageBoxAnswer::Ok);
    EXPECT_EQ(layout.width_px, kBoxMinWidthPx + 2 * kBoxPaddingPx);
    EXPECT_EQ(layout.buttons[0].rect.width, kButtonMinWidthPx);
}

// At most 128 glyphs fit across 1280 pixels, so the text needs at least 1563 lines, more than the
// screen has pixel rows. The lines must be cut, and the last one kept ends in dots.
TEST(MessageBoxLayout, HugeTextStaysOnTheScreen) {
    const std::u32string text(200000, U'x');
    const MessageBoxLayout layout =
        layout_message_box(text, MessageBoxButtons::YesNo, {12, 3}, cell_width, 1280, 1024);
    EXPECT_LE(layout.width_px, 1280);
    EXPECT_LE(layout.height_px, 1024);
    ASSERT_FALSE(layout.lines.empty());
    EXPECT_EQ(layout.lines.back().substr(layout.lines.back().size() - 3), U"...");
}

// The text alone is 130 pixels wide on a 10-pixel screen. Only a line, a button and a positive
// width are required here, not that the box fits.
TEST(MessageBoxLayout, TinyScreenStillGivesALineAndButtons) {
    const MessageBoxLayout layout =
        layout_message_box(U"Out of memory", MessageBoxButtons::Ok, {12, 3}, cell_width, 10, 10);
    EXPECT_EQ(layout.lines.size(), 1u);
    EXPECT_EQ(layout.buttons.size(), 1u);
    EXPECT_GT(layout.width_px, 0);
}

}  // namespace
