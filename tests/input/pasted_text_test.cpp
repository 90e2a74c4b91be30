// Pasted text as keys: line ends, tabs, controls, code page characters and broken UTF-8.
#include "input/pasted_text.h"

#include <gtest/gtest.h>

#include "display/fonts.h"

namespace {

TEST(PastedText, BecomesCodePageKeys) {
    fonts_and_palettes_init();
    struct Case {
        const char* name;
        // Both are std::string so that a text may hold a NUL. A plain literal would end at it, so
        // the controls case passes its length, 9.
        std::string utf8, keys;
    };
    // Some literals are split because a hex escape takes every hex digit that follows: "\x1b" "c"
    // unsplit would read as one escape.
    const Case cases[] = {
        {"line ends of every kind are one Enter", "a\r\nb\nc\rd", "a\rb\rc\rd"},
        {"a blank line is an Enter of its own", "a\n\nb", "a\r\rb"},
        {"controls type themselves but NUL and BEL, DEL is Backspace",
         std::string("a\tb\x01\x1b\x07\0c\x7f", 9), "a\tb\x01\x1b" "c\b"},
        {"code page characters", "\xC3\xA9\xC3\xBC\xC3\x9F\xC2\xA3\xE2\x96\x91", "\x82\x81\xE1\x9C\xB0"},
        {"characters the code page lacks", "a\xE2\x82\xAC\xD1\x8F\xF0\x9F\x98\x80" "b", "ab"},
        {"broken sequences", "a\xC3" "b\x80\xFF", "ab"},
        {"a sequence cut off at the end", "x\xE2\x96", "x"},
    };
    // Whole strings are compared, so a dropped character may leave no placeholder behind.
    for (const Case& c : cases) EXPECT_EQ(keys_of_pasted_text(c.utf8), c.keys) << c.name;
}

}  // namespace
