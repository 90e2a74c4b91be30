// PRINT's item placement: fit_item, comma zones, TAB() and SPC().
#include "console_fixture.h"

// An item fits if column + length - 1 is at most 80: 10 characters at column 71 end exactly at 80
// and stay, at column 75 they would end at 84 and move. An item too long for any line still moves
// once, unless it already starts in column 1.
TEST_F(ConsoleTest, FitItemStartsANewLineOnlyWhenTheItemWouldNotFit) {
    struct Case {
        const char* name;
        int col, length;
        bool new_line;
    };
    const Case cases[] = {
        {"10 characters at column 75", 75, 10, true}, {"10 characters at column 71", 71, 10, false},
        {"exactly to the last column", 76, 5, false}, {"one past the last column", 77, 5, true},
        {"column 1 never moves", 1, 200, false},      {"longer than a line", 2, 100, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        console_init();
        put_cursor(c.col, 3);
        std::string item(static_cast<size_t>(c.length), 'i');
        fit_item(string_from_bytes(item.data(), c.length));
        EXPECT_EQ(dest().cursor_row, c.new_line ? 4 : 3);
        EXPECT_EQ(dest().cursor_col, c.new_line ? 1 : c.col);
    }
}

// The cursor is at column 80, where abc would not fit, yet fit_item must do nothing: the first
// character printed pays the owed line end, and a second move would leave an empty row.
TEST_F(ConsoleTest, FitItemLeavesAnOwedLineEndAlone) {
    print(std::string(80, 'x'));
    fit_item(string_from_text("abc"));
    EXPECT_EQ(dest().cursor_row, 1);
    EXPECT_EQ(dest().wrap_pending, 1);
}

TEST_F(ConsoleTest, CommasStartItemsAtZoneStartsThenTheLastColumn) {
    // Zones are 14 columns wide. The one after 57 would start at 71 and run past column 80, so
    // that comma goes to the last column instead.
    const int expected[] = {15, 29, 43, 57, 80};
    print("A");
    for (int column : expected) {
        print_comma_zone();
        EXPECT_EQ(dest().cursor_col, column);
        EXPECT_EQ(dest().cursor_row, 1);
    }
    print_comma_zone();
    EXPECT_EQ(dest().wrap_pending, 1) << "the last column is filled";
    print_comma_zone();
    EXPECT_EQ(dest().cursor_row, 2);
    EXPECT_EQ(dest().cursor_col, 1);
    EXPECT_EQ(dest().wrap_pending, 0);
}

TEST_F(ConsoleTest, CommaOnANarrowScreenStopsAtTheLastColumn) {
    set_width(0, 10, 25, 3);
    print("A");
    // The next zone would start at column 15, beyond the 10 columns, so the comma stops at column
    // 10 without changing rows.
    print_comma_zone();
    EXPECT_EQ(dest().cursor_col, 10);
    EXPECT_EQ(dest().cursor_row, 1);
}

TEST_F(ConsoleTest, TabAndSpcTexts) {
    struct Case {
        const char* name;
        bool tab;
        int col, n;
        std::string expected;
    };
    // The functions return text that moves the cursor when printed, with \r as the line end.
    // TAB(85) wraps to column 5, four spaces from column 1. SPC(100) leaves 100 - 80 = 20. SPC(5)
    // at column 78 crosses the line's end and needs two spaces on the next row, while SPC(3) just
    // fills the line.
    const Case cases[] = {
        {"TAB(5) at column 10", true, 10, 5, "\r    "},
        {"TAB(20) at column 10", true, 10, 20, std::string(10, ' ')},
        {"TAB at the cursor", true, 10, 10, ""},
        {"TAB below 1 is 1", true, 10, -3, "\r"},
        {"TAB past the line wraps round", true, 1, 85, "    "},
        {"SPC(100) at column 1", false, 1, 100, std::string(20, ' ')},
        {"SPC(5) at column 78", false, 78, 5, "\r  "},
        {"SPC(3) at column 78", false, 78, 3, "   "},
        {"SPC below 0 is 0", false, 5, -7, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        put_cursor(c.col, 1);
        string_desc* s = c.tab ? tab_text(c.n) : spc_text(c.n);
        EXPECT_EQ(text_of(s), c.expected);
        EXPECT_TRUE(s->is_temp || s->len == 0);
    }
}

TEST_F(ConsoleTest, TabAndSpcBeyondSixteenBitsAreOutOfMemory) {
    const int values[] = {-32769, 32768, 1 << 30};
    for (int n : values) {
        SCOPED_TRACE(n);
        errors_reset_for_tests();
        EXPECT_EQ(tab_text(n)->len, 0);
        EXPECT_EQ(pending_error, 7);
        errors_reset_for_tests();
        EXPECT_EQ(spc_text(n)->len, 0);
        EXPECT_EQ(pending_error, 7);
    }
    errors_reset_for_tests();
    // 32767 is the largest count accepted; 409 whole lines of 80 drop out and 47 spaces remain.
    EXPECT_EQ(spc_text(32767)->len, 32767 % 80);
    EXPECT_EQ(pending_error, 0);
}

TEST_F(ConsoleTest, TabTextPrintedMovesToTheColumn) {
    put_cursor(10, 3);
    // Column 5 lies behind the cursor, so the text is \r and four spaces: down to row 4, then on
    // to column 5.
    print_text(tab_text(5), 0);
    EXPECT_EQ(dest().cursor_row, 4);
    EXPECT_EQ(dest().cursor_col, 5);
}
