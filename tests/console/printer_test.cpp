// LPRINT and LPOS: printing onto the off-screen printer page.
#include "console_fixture.h"

#include "console/private/image_store.h"

TEST_F(ConsoleTest, LprintLeavesTheScreenAlone) {
    print("screen");
    printer_print(string_from_text("ABC"), 0);
    EXPECT_EQ(printer_position(0), 4);
    printer_print(string_from_text("D"), 1);
    EXPECT_EQ(printer_position(3), 1);
    EXPECT_EQ(row_text(1), "screen");
    EXPECT_EQ(dest().cursor_col, 7);
    EXPECT_EQ(get_destination(), -2);
}

TEST_F(ConsoleTest, PrinterWidthStartsANewLine) {
    set_width(2, 10, 0, 1);
    printer_print(string_from_text("0123456789AB"), 0);
    EXPECT_EQ(printer_position(0), 3);
    EXPECT_EQ(pending_error, 0);
}

// A printer line narrower than a tab stop ends the tab at the line's end.
TEST_F(ConsoleTest, PrinterTabOnEveryNarrowWidthReachesAStopOrTheNextLine) {
    for (int width = 1; width <= 9; ++width) {
        SCOPED_TRACE("WIDTH \"LPT1:\", " + std::to_string(width));
        reset_runtime_for_tests();
        set_width(2, width, 0, 1);
        const bool stop_fits = width >= 9;
        printer_print(string_from_text("\t"), 0);
        EXPECT_EQ(printer_position(0), stop_fits ? 9 : 1);
        EXPECT_EQ(image_at_slot(printer_page_slot)->cursor_row, stop_fits ? 1 : 2);
        printer_print(string_from_text("\tx"), 1);
        EXPECT_EQ(printer_position(0), 1);
        EXPECT_EQ(pending_error, 0);
    }
}

TEST_F(ConsoleTest, PrinterPositionOfABadPort) {
    EXPECT_EQ(printer_position(4), 0);
    EXPECT_EQ(pending_error, 5);
}

TEST_F(ConsoleTest, AFullPrinterPageStartsAgain) {
    for (int line = 0; line < 200; ++line) printer_print(string_from_text("line"), 1);
    EXPECT_EQ(pending_error, 0);
    EXPECT_EQ(printer_position(0), 1);
    EXPECT_EQ(get_destination(), -2);
    // 200 line ends on a 60-line sheet: three fresh sheets and 20 lines on the fourth; a page
    // that scrolled instead would hold its cursor on line 60.
    EXPECT_EQ(image_at_slot(printer_page_slot)->cursor_row, 21);
}
