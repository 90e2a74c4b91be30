// Standard input's bytes as keys, and the error dialog's question and answers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/fonts.h"
#include "errors/errors.h"
#include "input/utf8_key_decoder.h"
#include "plain/plain.h"

namespace {

class PlainInput : public ::testing::Test {
  protected:
    void SetUp() override { fonts_and_palettes_init(); }
};

TEST_F(PlainInput, Utf8BecomesCodePage437AndLineEndsBecomeEnter) {
    struct Case {
        std::vector<std::string> pieces;  // fed one after another
        std::string keys;
        size_t refused;
    } cases[] = {
        {{"abc 123"}, "abc 123", 0},
        {{"a\r\nb\nc\rd"}, "a\rb\rc\rd", 0},
        {{"a\r", "\nb"}, "a\rb", 0},  // CR LF split between two reads
        {{"\n\n"}, "\r\r", 0},        // empty lines are Enter each
        {{"\xc3\xa9\xc3\xbc\xc3\x9f\xc2\xa3"}, "\x82\x81\xe1\x9c", 0},  // é ü ß £
        {{"\xc3", "\xa9"}, "\x82", 0},          // a character split between reads
        {{"\xe2\x96\x91"}, "\xb0", 0},          // ░, three bytes
        {{"x\xe2\x82\xacy"}, "xy", 1},          // € has no code page 437 form
        {{"\xe2\x99\xaa"}, "", 1},              // ♪ is glyph 13, but never Enter
        {{"\xff\xfe"}, "", 2},                  // bytes no UTF-8 starts with
        {{"\xc3("}, "(", 1},                    // a sequence broken off
        {{"\xc0\xaf"}, "", 2},                  // an overlong "/"
        {{"\xed\xa0\x80"}, "", 1},              // a surrogate
        {{"\xf4\x90\x80\x80"}, "", 1},          // above U+10FFFF
        {{std::string("a\0b\a", 4)}, "ab", 0},  // NUL and BEL type nothing
        {{"ab\x7f\x08"}, "ab\x08\x08", 0},      // DEL is Backspace, as a terminal sends it
        {{"\x1b\t"}, "\x1b\t", 0},              // Escape and Tab are keys
    };
    for (const Case& c : cases) {
        Utf8KeyDecoder decoder;
        std::string keys;
        size_t refused = 0;
        for (const std::string& piece : c.pieces) refused += decoder.feed(piece, keys);
        refused += decoder.finish();
        EXPECT_EQ(keys, c.keys) << testing::PrintToString(c.pieces);
        EXPECT_EQ(refused, c.refused) << testing::PrintToString(c.pieces);
    }
}

TEST_F(PlainInput, AnUnfinishedCharacterAtTheEndIsRefused) {
    Utf8KeyDecoder decoder;
    std::string keys;
    EXPECT_EQ(decoder.feed("ok\xe2\x96", keys), 0u);
    EXPECT_EQ(decoder.finish(), 1u);
    EXPECT_EQ(keys, "ok");
}

TEST(PlainDialog, QuestionAndAnswers) {
    EXPECT_EQ(error_question(9, 40, "Subscript out of range"),
              "Error 9 in line 40: Subscript out of range. Continue (Y/N)?");
    struct Case {
        const char* typed;
        int answer;
    } cases[] = {{"y", 1},  {"Yes", 1}, {"", 1},      {"  ", 1}, {" n", 0},
                 {"No", 0}, {"x", -1},  {"\x1b", -1}, {"1", -1}};
    for (const Case& c : cases) EXPECT_EQ(plain_answer_of(c.typed), c.answer) << c.typed;
}

}  // namespace
