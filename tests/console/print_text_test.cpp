// The print engine: wrapping, owed line ends, scrolling of the view and the control codes.
#include <chrono>

#include "console_fixture.h"
#include "platform/platform.h"

namespace {

// One print call: where the cursor starts, the text and the line-end argument of print, then the
// cursor expected afterwards.
struct CursorCase {
    const char* name;
    int start_col, start_row;
    std::string text;
    int newline;
    int col, row, wrap_pending;  // cursor afterwards
};

}  // namespace

// Filling column 80 does not move the cursor down; it stays there with wrap_pending 1, and the
// next character pays the line end. So 81 characters end in row 2, column 2, while 80 characters
// with a line end move down once, not twice. Tab stops are columns 1, 9, 17 and so on; from column
// 77 the next would be 81, past the line, so the tab owes a line end that the z then pays.
TEST_F(ConsoleTest, CursorAfterPrinting) {
    const std::string line(80, 'x');
    const CursorCase cases[] = {
        {"80 characters, no line end", 1, 1, line, 0, 80, 1, 1},
        {"80 characters with line end", 1, 1, line, 1, 1, 2, 0},
        {"81 characters", 1, 1, line + "y", 0, 2, 2, 0},
        {"81 characters with line end", 1, 1, line + "y", 1, 1, 3, 0},
        {"empty with line end", 5, 3, "", 1, 1, 4, 0},
        {"CR LF is two line ends", 1, 1, "\r\n", 0, 1, 3, 0},
        {"CR alone", 7, 2, "\r", 0, 1, 3, 0},
        {"tab in column 1", 1, 1, "\t", 0, 9, 1, 0},
        {"tab in column 8", 8, 1, "\t", 0, 9, 1, 0},
        {"tab in column 9", 9, 1, "\t", 0, 17, 1, 0},
        {"tab in the last column owes the line end", 80, 1, "\t", 0, 80, 1, 1},
        {"tab from column 77 ends the line", 77, 1, "\tz", 0, 2, 2, 0},
        {"cursor right", 5, 5, "\x1c", 0, 6, 5, 0},
        {"cursor right at the end of a line", 80, 5, "\x1c", 0, 1, 6, 0},
        {"cursor right stops at the view's end", 80, 24, "\x1c", 0, 80, 24, 0},
        {"cursor left", 5, 5, "\x1d", 0, 4, 5, 0},
        {"cursor left wraps to the row above", 1, 5, "\x1d", 0, 80, 4, 0},
        {"cursor left stops at the view's start", 1, 1, "\x1d", 0, 1, 1, 0},
        {"cursor left stops below the view", 1, 25, "\x1d", 0, 1, 25, 0},
        {"cursor up", 5, 5, "\x1e", 0, 5, 4, 0},
        {"cursor up stops at the view's top", 5, 1, "\x1e", 0, 5, 1, 0},
        {"cursor down", 5, 5, "\x1f", 0, 5, 6, 0},
        {"cursor down stops at the view's bottom", 5, 24, "\x1f", 0, 5, 24, 0},
        {"vertical tab homes to the view's top", 9, 9, "\x0b", 0, 1, 1, 0},
    };
    for (const CursorCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh console for each row keeps a line end still owed by one row from changing the
        // result of the next.
        console_init();
        put_cursor(c.start_col, c.start_row);
        print(c.text, c.newline);
        EXPECT_EQ(dest().cursor_col, c.col);
        EXPECT_EQ(dest().cursor_row, c.row);
        EXPECT_EQ(dest().wrap_pending, c.wrap_pending);
    }
}

TEST_F(ConsoleTest, OwedLineEndIsPaidByTheNextCharacterOnly) {
    print(std::string(80, 'x'));
    EXPECT_EQ(dest().wrap_pending, 1);
    // Printing nothing must neither pay the owed line end nor add a second one.
    print("");
    EXPECT_EQ(dest().wrap_pending, 1) << "an empty item owes nothing new";
    print("y");
    EXPECT_EQ(char_at(1, 2), 'y');
    EXPECT_EQ(dest().cursor_col, 2);
    EXPECT_EQ(dest().cursor_row, 2);
}

TEST_F(ConsoleTest, EmptyPrintWhileWrapOwedMovesDownOnce) {
    print(std::string(80, 'x'));
    // The requested line end takes the place of the owed one, so the cursor reaches row 2 and not
    // row 3.
    print("", 1);
    EXPECT_EQ(dest().cursor_row, 2);
    EXPECT_EQ(dest().cursor_col, 1);
    EXPECT_EQ(dest().wrap_pending, 0);
}

TEST_F(ConsoleTest, PrintedCellsTakeTheCurrentAttribute) {
    set_colors(31, 9, 0, 3);
    print("A");
    EXPECT_EQ(char_at(1, 1), 'A');
    // Foreground 31 is 16 + 15, where the 16 sets the blink bit 0x80. Background 9 keeps its low
    // three bits, 1, giving 0x10. Together with 15 that makes 0x9F.
    EXPECT_EQ(attr_at(1, 1), 0x9F);  // blink, background 1, foreground 15
}

TEST_F(ConsoleTest, LineEndOnTheViewBottomScrollsOnlyTheView) {
    mark_rows();
    set_colors(7, 1, 0, 2);
    put_cursor(1, 24);
    print("", 1);
    // Row 1 was marked A and row 25 Y, so after one scroll row 1 shows B, which is 'A' + 1.
    for (int row = 1; row <= 23; ++row) EXPECT_EQ(char_at(1, row), 'A' + row) << "row " << row;
    for (int column = 1; column <= 80; ++column) {
        ASSERT_EQ(char_at(column, 24), ' ') << "column " << column;
        // The row that scrolls in is blank in the current colours, background 1 and foreground 7,
        // not in the colours of the row it replaces.
        ASSERT_EQ(attr_at(column, 24), 0x17) << "column " << column;
    }
    EXPECT_EQ(char_at(1, 25), 'Y') << "row 25 is outside the view";
    EXPECT_EQ(dest().cursor_row, 24);
}

TEST_F(ConsoleTest, CursorBelowTheViewReturnsToItsBottom) {
    locate_cursor(25, 1, 0, 0, 0, 3);
    print("bottom line", 1);
    EXPECT_EQ(row_text(25), "bottom line");
    // A line end below the view goes back up to the view's last row, 24, instead of to a row 26
    // that does not exist.
    EXPECT_EQ(dest().cursor_row, 24);
    EXPECT_EQ(dest().cursor_col, 1);
}

TEST_F(ConsoleTest, WholeScreenViewScrollsAllRows) {
    mark_rows();
    // Without bounds the view becomes all 25 rows, so row 25 scrolls along and the A of row 1 is
    // lost.
    set_text_view(0, 0, 0);
    put_cursor(1, 25);
    print("", 1);
    EXPECT_EQ(char_at(1, 1), 'B');
    EXPECT_EQ(char_at(1, 24), 'Y');
    EXPECT_EQ(char_at(1, 25), ' ');
}

TEST_F(ConsoleTest, ControlCodesPrintAsGlyphsWhenSwitchedOff) {
    set_control_chars(2);
    EXPECT_EQ(control_chars_state(), -1);
    auto start = std::chrono::steady_clock::now();
    print("\a\r\n\t\x0c\x1c");
    auto elapsed = std::chrono::steady_clock::now() - start;
    // The bell pauses for at least 250 ms, so staying under 200 ms shows that \a was drawn and not
    // sounded.
    EXPECT_LT(elapsed, std::chrono::milliseconds(200)) << "no bell pause";
    EXPECT_EQ(row_text(1), "\a\r\n\t\x0c\x1c");
    set_control_chars(0);
    EXPECT_EQ(control_chars_state(), 0);
}

TEST_F(ConsoleTest, BellPausesAndDrawsNothing) {
    auto start = std::chrono::steady_clock::now();
    print("\a");
    auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_GE(elapsed, std::chrono::milliseconds(250));
    EXPECT_EQ(row_text(1), "");
    EXPECT_EQ(dest().cursor_col, 1);
}

TEST_F(ConsoleTest, FormFeedClearsTheScreen) {
    mark_rows();
    // The literal is split because d is a hex digit: written together, \x0cd would be read as one
    // escape and not as a form feed followed by d.
    print(
        "abc\x0c"
        "d");
    EXPECT_EQ(row_text(1), "d");
    // The form feed clears row 25 too, although it lies outside the view.
    EXPECT_EQ(char_at(1, 25), ' ');
}

TEST_F(ConsoleTest, CursorOutsideThePageWritesNothingOutside) {
    struct Case {
        const char* name;
        int col, row;
    };
    const Case cases[] = {
        {"far right", 32000, 3}, {"far below", 3, 32000},         {"negative", -32000, -32000},
        {"row zero", 5, 0},      {"most positive", 32767, 32767},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        console_init();
        put_cursor(c.col, c.row);
        // 200 characters are enough to wrap more than once, and the codes after them exercise the
        // tab and every cursor movement from the same odd position.
        print(std::string(200, 'z') + "\t\x1c\x1d\x1e\x1f", 1);
        // A page of 80 by 25 cells of two bytes ends at 4000. Stepping by 2 looks at the character
        // bytes of all the text memory behind it, which must still be blank.
        for (int i = 4000; i < 65536; i += 2) ASSERT_EQ(low_memory[kTextMemory + i], ' ') << i;
    }
}

TEST_F(ConsoleTest, TabOnAWidthThatIsNotAMultipleOfEightEnds) {
    set_width(0, 41, 25, 3);
    // Column 41 is itself a tab stop and the next, 49, lies past the line, so the tab can only end
    // by owing the line end.
    put_cursor(41, 1);
    print("\t");
    EXPECT_EQ(dest().cursor_col, 41);
    EXPECT_EQ(dest().wrap_pending, 1);
}

// Lines narrower than a tab stop: the tab ends at the line's end instead of looking for a
// stop the line never reaches.
TEST_F(ConsoleTest, TabOnEveryNarrowWidthReachesAStopOrTheNextLine) {
    for (int width = 1; width <= 9; ++width) {
        SCOPED_TRACE("WIDTH " + std::to_string(width));
        set_width(0, width, 25, 3);
        ASSERT_EQ(dest().width, width);
        // After column 1 the first tab stop is column 9, which exists only from width 9 on.
        const bool stop_fits = width >= 9;
        put_cursor(1, 1);
        print("\tx");
        EXPECT_EQ(char_at(stop_fits ? 9 : 1, stop_fits ? 1 : 2), 'x');
        put_cursor(1, 5);
        // The x may have filled the last column, as it does at widths 1 and 9. The line end it
        // owes is dropped by hand so that the next print starts clean.
        dest().wrap_pending = 0;
        print("\t", 1);
        EXPECT_EQ(dest().cursor_row, 6);
        EXPECT_EQ(dest().cursor_col, 1);
        put_cursor(1, 8);
        dest().wrap_pending = 0;
        print("\t");
        EXPECT_EQ(dest().cursor_row, 8);
        EXPECT_EQ(dest().cursor_col, stop_fits ? 9 : width);
        EXPECT_EQ(dest().wrap_pending, stop_fits ? 0 : 1);
    }
}

// Once an error is pending, print and print_comma_zone must return without touching the page or
// the cursor.
TEST_F(ConsoleTest, NothingPrintsWhileAnErrorIsPending) {
    runtime_error(5);
    print("abc", 1);
    print_comma_zone();
    EXPECT_EQ(row_text(1), "");
    EXPECT_EQ(dest().cursor_row, 1);
}
