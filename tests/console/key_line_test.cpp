// The function-key line, KEY n and KEY LIST.
#include "console_fixture.h"
#include "input/key_table.h"

namespace {

// Passes the bytes with an explicit length, so control codes in the text reach set_soft_key
// unchanged.
void key(int number, const std::string& text) {
    set_soft_key(number, string_from_bytes(text.data(), static_cast<int32_t>(text.size())));
}

}  // namespace

TEST_F(ConsoleTest, KeyOnShowsTenLabelsOnTheLastRow) {
    key(1, "LIST");
    key(10, "RUN\r");
    put_cursor(7, 3);
    key_line_on();
    // Each key has a slot of 8 columns, ten of them filling the 80. Key 10 starts in column 73,
    // and the carriage return in its text is shown as character 0x1B.
    const std::string expected =
        "1LIST   2       3       4       5       6       7       8       "
        "9       10RUN\x1b";
    EXPECT_EQ(row_text(25), expected);
    EXPECT_EQ(attr_at(1, 25), 0x07) << "the number in the current colours";
    EXPECT_EQ(attr_at(2, 25), 0x70) << "the text in reverse video";
    EXPECT_EQ(attr_at(8, 25), 0x70) << "padded to the end of the slot";
    EXPECT_EQ(attr_at(10, 25), 0x07) << "a key without text has no padding";
    // Drawing the line must put the cursor back where the program left it.
    EXPECT_EQ(dest().cursor_col, 7);
    EXPECT_EQ(dest().cursor_row, 3);
    EXPECT_EQ(row_text(24), "") << "nothing scrolled";
    key_line_off();
    EXPECT_EQ(row_text(25), "");
}

TEST_F(ConsoleTest, KeyLineReverseVideoOnAColouredBackground) {
    key(2, "A");
    set_colors(14, 1, 0, 3);
    key_line_on();
    // The number keeps the current colours: background 1 in the high four bits and foreground 14
    // in the low four give 0x1E.
    EXPECT_EQ(attr_at(9, 25), 0x1E);
    EXPECT_EQ(attr_at(10, 25), 0x07) << "7 on 0 when the background is not 0";
    EXPECT_EQ(dest().fg_color, 14u);
}

TEST_F(ConsoleTest, LongTextIsCutAtTheLastColumn) {
    key(10, "ABCDEFGHIJKLMNO");
    key_line_on();
    // Index 72 is column 73. The two digits of the number leave six columns up to 80, so A to F
    // remain of the 15 letters.
    EXPECT_EQ(row_text(25).substr(72), "10ABCDEF");
    EXPECT_EQ(row_text(24), "") << "the line never wraps into the view";
    EXPECT_EQ(dest().cursor_row, 1);
}

// Clearing the screen must not lose the key line while it is on; columns 1 and 9 are where the
// first two slots show their numbers.
TEST_F(ConsoleTest, ClsRedrawsTheKeyLine) {
    key_line_on();
    clear_screen(0, 0, 0);
    EXPECT_EQ(char_at(1, 25), '1');
    EXPECT_EQ(char_at(9, 25), '2');
}

TEST_F(ConsoleTest, SoftKeyNumbersAndLengths) {
    struct Case {
        const char* name;
        int number;
        std::string text;
        int error;
    };
    // Fifteen characters is the longest text accepted. Only the numbers of function keys are valid
    // here: F12 is key 31, while 11 belongs to an arrow key.
    const Case cases[] = {
        {"F1 with 15 characters", 1, std::string(15, 'k'), 0},
        {"F1 with 16 characters", 1, std::string(16, 'k'), 5},
        {"F12", 31, "x", 0},
        {"key 0", 0, "x", 5},
        {"key 11 (an arrow)", 11, "x", 5},
        {"key 32", 32, "x", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        errors_reset_for_tests();
        key(c.number, c.text);
        EXPECT_EQ(pending_error, c.error);
        if (!c.error) {
            EXPECT_EQ(text_of(key_table[c.number].soft_key_text), c.text);
        }
    }
    // The 16-character text was refused as a whole, not cut, so key 1 still holds the text of the
    // first row.
    EXPECT_EQ(key_table[1].soft_key_text->len, 15) << "the long text changed nothing";
    EXPECT_FALSE(key_table[1].soft_key_text->is_temp);
}

TEST_F(ConsoleTest, UserKeysTakeShiftFlagsAndScanCode) {
    // The last byte is the scan code and the bytes before it are shift flags that are combined:
    // 0x04 and 0x08 give 0x0C.
    key(15, std::string("\x04\x08") + "\x1e");  // Ctrl, Alt, A
    EXPECT_EQ(key_table[15].trap_shift_flags, 0x0C);
    EXPECT_EQ(key_table[15].trap_scan_code, 0x1E);
    // An empty text removes the definition, clearing both the flags and the scan code.
    key(15, "");
    EXPECT_EQ(key_table[15].trap_shift_flags, 0);
    EXPECT_EQ(key_table[15].trap_scan_code, 0);
}

TEST_F(ConsoleTest, KeyListPrintsEveryKey) {
    key(1, "A\tB");
    key(31, "end");
    key_list();
    // The tab in the text is listed as a single space, so it cannot shift the rest of the line.
    EXPECT_EQ(row_text(1), "F1  A B");
    EXPECT_EQ(row_text(2), "F2");
    EXPECT_EQ(row_text(10), "F10");
    EXPECT_EQ(row_text(12), "F12 end");
    // Twelve keys take one line each, which leaves the cursor on row 13.
    EXPECT_EQ(dest().cursor_row, 13);
}
