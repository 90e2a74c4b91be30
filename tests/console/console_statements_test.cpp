// CLS, COLOR, LOCATE and VIEW PRINT on text and graphics screens.
#include "console_fixture.h"

namespace {

// Rows whose first cell was cleared, as a string of '1' (cleared) and '0' (kept).
std::string cleared_rows(const screen_image& image) {
    // Judges a row by its first character byte (two bytes per cell), so the page needs mark_rows
    // first: an unmarked blank row would count as cleared.
    std::string rows;
    for (int row = 1; row <= image.height; ++row)
        rows += image.pixels[(row - 1) * image.width * 2] == ' ' ? '1' : '0';
    return rows;
}

}  // namespace

TEST_F(ConsoleTest, ClsMethodsClearTheirRowsAndHome) {
    struct Case {
        const char* name;
        int method, passed;
        std::string cleared;
        int home_row;
    };
    // Rows 1-4 kept, 5-10 cleared, 11-25 kept: 4 + 6 + 15 = 25 characters. The first case swaps
    // the last one for '1', as row 25 lies outside the view but is cleared too.
    const std::string view = std::string(4, '0') + std::string(6, '1') + std::string(15, '0');
    const Case cases[] = {
        {"no method: the view and the last row", 0, 0, view.substr(0, 24) + "1", 5},
        {"method 0: the whole page", 0, 1, std::string(25, '1'), 5},
        {"method 1: nothing on a text page", 1, 1, std::string(25, '0'), 5},
        {"method 2: the view only", 2, 1, view, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh console for each case, so the previous view, cursor and blanks do not carry
        // over.
        console_init();
        mark_rows();
        set_text_view(5, 10, 1);
        // Inside the view but away from its top left, so that homing shows as a move.
        put_cursor(40, 8);
        clear_screen(c.method, 0, c.passed);
        EXPECT_EQ(cleared_rows(dest()), c.cleared);
        // Home is the view's top row, even when the whole page is cleared or, with method 1,
        // nothing is.
        EXPECT_EQ(dest().cursor_row, c.home_row);
        EXPECT_EQ(dest().cursor_col, 1);
        EXPECT_EQ(pending_error, 0);
    }
}

TEST_F(ConsoleTest, ClsFillReplacesOnlyTheBackground) {
    // Foreground 30 is 16 (blink) + 14. The last argument says which were given: bit 1 the
    // foreground, bit 2 the background.
    set_colors(30, 1, 0, 3);  // blinking yellow on blue
    clear_screen(0, 4, 2);
    EXPECT_EQ(attr_at(1, 1), 0xCE);  // blink, background 4, foreground 14
    EXPECT_EQ(attr_at(80, 25), 0xCE);
}

TEST_F(ConsoleTest, ClsHomesWithNoLineEndOwed) {
    // Exactly one full row leaves a line end owed. If the clear kept it, the "y" would land on row
    // 2 instead of at the top left.
    print(std::string(80, 'x'));
    clear_screen(0, 0, 0);
    print("y");
    EXPECT_EQ(char_at(1, 1), 'y');
}

TEST_F(ConsoleTest, ClsRejectsBadMethodOrFill) {
    struct Case {
        const char* name;
        int method;
        uint32_t fill;
        int passed;
    };
    // 0x10000 has its low 16 bits clear, so a fill merely cut to 16 bits would pass as 0 instead
    // of being refused.
    const Case cases[] = {
        {"method 3", 3, 0, 1},
        {"method -1", -1, 0, 1},
        {"fill above the mask", 0, 0x10000, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the error left by the previous case would satisfy the check below.
        errors_reset_for_tests();
        mark_rows();
        put_cursor(7, 7);
        clear_screen(c.method, c.fill, c.passed);
        EXPECT_EQ(pending_error, 5);
        // A refused call must change nothing: the mark on row 1 stays and the cursor is not homed.
        EXPECT_EQ(char_at(1, 1), 'A');
        EXPECT_EQ(dest().cursor_col, 7);
    }
}

TEST_F(ConsoleTest, ClsOnAGraphicsScreenFillsPixels) {
    set_screen_mode(13, 0, 0, 0, 0, 1);
    clear_screen(0, 9, 3);
    const uint8_t* pixels = low_memory + kGraphicsMemory;
    EXPECT_EQ(pixels[0], 9);
    // The last pixel of the 320 x 200 page: 64000 bytes, one for each pixel.
    EXPECT_EQ(pixels[63999], 9);
    errors_reset_for_tests();
    clear_screen(0, 256, 2);
    EXPECT_EQ(pending_error, 5) << "mode 13 has 256 colours";
}

TEST_F(ConsoleTest, ColorLimitsPerMode) {
    struct Case {
        int mode;
        uint32_t fg, bg;
        int passed;
        int error;
    };
    // Most modes are tried at the highest accepted value and one above it. Bit 4 of passed is a
    // third argument: mode 0 takes it, modes 1 and 12 refuse it even with good colours. A
    // background of 99 is accepted in mode 1, where it selects a colour set rather than a colour.
    // UINT32_MAX is what -1 becomes as unsigned.
    const Case cases[] = {
        {0, 31, 15, 3, 0},    {0, 32, 0, 1, 5},   {0, 0, 16, 2, 5},   {0, 1, 2, 7, 0},
        {1, 15, 99, 3, 0},    {1, 16, 0, 1, 5},   {1, 1, 1, 4, 5},    {2, 1, 15, 3, 0},
        {2, 2, 0, 1, 5},      {7, 15, 15, 3, 0},  {7, 0, 16, 2, 5},   {9, 15, 63, 3, 0},
        {9, 0, 64, 2, 5},     {10, 3, 8, 3, 0},   {10, 4, 0, 1, 5},   {10, 0, 9, 2, 5},
        {11, 1, 1, 3, 0},     {11, 2, 0, 1, 5},   {12, 15, 15, 3, 0}, {12, 16, 0, 1, 5},
        {13, 255, 255, 3, 0}, {13, 256, 0, 1, 5}, {12, 1, 1, 4, 5},   {0, UINT32_MAX, 0, 1, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " COLOR " << c.fg << ", " << c.bg
                                        << " passed " << c.passed);
        console_init();
        set_screen_mode(c.mode, 0, 0, 0, 0, 1);
        // Read after the mode change, which may set them itself. Palette entry 0 is included
        // because in some modes a COLOR argument goes there rather than into fg_color or bg_color.
        uint32_t fg = dest().fg_color, bg = dest().bg_color, entry0 = dest().palette[0];
        set_colors(c.fg, c.bg, 0, c.passed);
        EXPECT_EQ(pending_error, c.error);
        if (c.error) {
            EXPECT_EQ(dest().fg_color, fg);
            EXPECT_EQ(dest().bg_color, bg);
            EXPECT_EQ(dest().palette[0], entry0);
        }
        errors_reset_for_tests();
    }
}

TEST_F(ConsoleTest, ColorMeaningsPerMode) {
    set_colors(15, 0, 0, 1);
    EXPECT_EQ(dest().fg_color, 15u);
    EXPECT_EQ(dest().bg_color, 0u);
    print("x");
    EXPECT_EQ(attr_at(1, 1), 0x0F);
    // The foreground 0 is not marked as passed, so it is ignored. The background 12 loses its top
    // bit: 12 - 8 = 4.
    set_colors(0, 12, 0, 2);
    EXPECT_EQ(dest().bg_color, 4u) << "backgrounds 8-15 are stored as 0-7";

    set_screen_mode(1, 0, 0, 0, 0, 1);
    // In mode 1 the first argument sets palette entry 0, the screen's background, and the second
    // picks the set for entries 1-3 by being even or odd.
    set_colors(1, 0, 0, 1);
    EXPECT_EQ(dest().palette[0], default_palette[1]);
    set_colors(0, 0, 0, 2);
    EXPECT_EQ(dest().palette[3], default_palette[6]) << "even: green, red, brown";

    set_screen_mode(9, 0, 0, 0, 0, 1);
    // The background changes what entry 0 shows, through the table of 64 EGA colours, hence the
    // limit of 63 in the test above.
    set_colors(0, 20, 0, 2);
    EXPECT_EQ(dest().palette[0], ega_palette[20]);

    set_screen_mode(10, 0, 0, 0, 0, 1);
    set_colors(2, 8, 0, 3);
    EXPECT_EQ(dest().fg_color, 2u);
    EXPECT_EQ(dest().palette[4], 8u) << "a pseudo-colour number";
}

TEST_F(ConsoleTest, LocateArguments) {
    struct Case {
        const char* name;
        int row, col, visible, start, stop, passed;
        int error;
        int cursor_row, cursor_col;
    };
    // Bits of passed: 1 row, 2 column, 4 visible, 8 start, 16 stop. A 0 whose bit is clear means
    // "left out", which is why "row only" keeps column 5 while "column 0" is an error. The last
    // case shows that the arguments are checked together before the cursor moves: row 3 is good,
    // yet the row stays 5.
    const Case cases[] = {
        {"row and column", 10, 20, 0, 0, 0, 3, 0, 10, 20},
        {"row 25 outside the view", 25, 1, 0, 0, 0, 3, 0, 25, 1},
        {"row only", 12, 0, 0, 0, 0, 1, 0, 12, 5},
        {"column only", 0, 33, 0, 0, 0, 2, 0, 5, 33},
        {"row 0", 0, 1, 0, 0, 0, 1, 5, 5, 5},
        {"column 81", 1, 81, 0, 0, 0, 3, 5, 5, 5},
        {"column 0", 1, 0, 0, 0, 0, 3, 5, 5, 5},
        {"visible 2", 0, 0, 2, 0, 0, 4, 5, 5, 5},
        {"start 32", 0, 0, 0, 32, 0, 8, 5, 5, 5},
        {"stop -1", 0, 0, 0, 0, -1, 16, 5, 5, 5},
        {"good row, bad column", 3, 99, 0, 0, 0, 3, 5, 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        console_init();
        default_screen_pending = 0;
        // The expected 5, 5 in the error cases is this position, left untouched.
        put_cursor(5, 5);
        locate_cursor(c.row, c.col, c.visible, c.start, c.stop, c.passed);
        EXPECT_EQ(pending_error, c.error);
        EXPECT_EQ(dest().cursor_row, c.cursor_row);
        EXPECT_EQ(dest().cursor_col, c.cursor_col);
        errors_reset_for_tests();
    }
}

TEST_F(ConsoleTest, LocateRowOutsideTheViewIsAnErrorOnceTheStartScreenIsUsed) {
    // With the start screen still pending, row 26 would be a request for 50 rows rather than an
    // error.
    default_screen_pending = 0;
    locate_cursor(26, 1, 0, 0, 0, 1);
    EXPECT_EQ(pending_error, 5);
    errors_reset_for_tests();
    set_text_view(3, 10, 1);
    locate_cursor(2, 1, 0, 0, 0, 1);
    EXPECT_EQ(pending_error, 5) << "above the view";
    errors_reset_for_tests();
    // Row 25 would be accepted here, since the last row may be used from outside the view.
    locate_cursor(11, 1, 0, 0, 0, 1);
    EXPECT_EQ(pending_error, 5) << "below the view, not the last row";
}

TEST_F(ConsoleTest, LocateBelowRow25TurnsTheStartScreenInto80By50) {
    // Text and colours are set before the switch to show that it carries both over.
    print("kept text");
    set_colors(14, 1, 0, 3);
    locate_cursor(30, 5, 0, 0, 0, 3);
    EXPECT_EQ(pending_error, 0);
    EXPECT_EQ(dest().width, 80);
    EXPECT_EQ(dest().height, 50);
    // The taller page comes from a smaller font: 50 rows of 8 lines make 400.
    EXPECT_EQ(dest().font, 8);
    EXPECT_EQ(dest().cursor_row, 30);
    EXPECT_EQ(dest().cursor_col, 5);
    EXPECT_EQ(dest().fg_color, 14u);
    EXPECT_EQ(dest().bg_color, 1u);
    EXPECT_EQ(row_text(1), "kept text");
    EXPECT_EQ(default_screen_pending, 0);
}

TEST_F(ConsoleTest, LocateBelowRow50OnTheStartScreenIsAnError) {
    struct Case {
        const char* name;
        int row, col, passed;
    };
    // Row 30 alone would switch to 50 rows. The bad column must stop that before the page changes,
    // so the height stays 25.
    const Case cases[] = {{"row 51", 51, 1, 1}, {"bad column", 30, 81, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        console_init();
        errors_reset_for_tests();
        locate_cursor(c.row, c.col, 0, 0, 0, c.passed);
        EXPECT_EQ(pending_error, 5);
        EXPECT_EQ(dest().height, 25);
        EXPECT_EQ(default_screen_pending, 0) << "the chance is used up";
    }
}

TEST_F(ConsoleTest, LocateWithOnlyCursorArgumentsKeepsTheOwedLineEnd) {
    print(std::string(80, 'x'));
    // The row and column bits are clear, so the cursor is not moved and the line end stays owed.
    // The queries then report where the next character will go, row 2, column 1. Passing a row, as
    // below, cancels it.
    locate_cursor(0, 0, 1, 0, 7, 4 | 16);
    EXPECT_EQ(dest().wrap_pending, 2);
    EXPECT_EQ(cursor_row_query(), 2);
    EXPECT_EQ(cursor_column_query(), 1);
    locate_cursor(3, 0, 0, 0, 0, 1);
    EXPECT_EQ(dest().wrap_pending, 0);
}

TEST_F(ConsoleTest, LocateCursorShapeGoesToEveryPage) {
    locate_cursor(0, 0, 1, 6, 7, 4 | 8 | 16);
    // The shape belongs to the whole screen, so pages that are not being written to must get it
    // too.
    for (int page = 0; page < 8; ++page) {
        const screen_image* image = image_at_slot(get_page_image(page));
        EXPECT_EQ(image->cursor_visible, 1) << "page " << page;
        EXPECT_EQ(image->cursor_start, 6) << "page " << page;
        EXPECT_EQ(image->cursor_stop, 7) << "page " << page;
    }
}

TEST_F(ConsoleTest, CursorQueriesWhileALineEndIsOwed) {
    // The start-up view is rows 1-24, so a line end owed on row 24 would scroll the view and leave
    // the cursor on that row. From row 10 it simply moves down to 11.
    put_cursor(80, 24);
    dest().wrap_pending = 1;
    EXPECT_EQ(cursor_row_query(), 24) << "at the view's bottom the row stays";
    put_cursor(80, 10);
    EXPECT_EQ(cursor_row_query(), 11);
    dest().wrap_pending = 0;
    EXPECT_EQ(cursor_row_query(), 10);
    EXPECT_EQ(cursor_column_query(), 80);
}

TEST_F(ConsoleTest, ViewPrintRows) {
    struct Case {
        const char* name;
        int top, bottom, passed;
        int error, view_top, view_bottom;
    };
    // The 1 to 24 expected in the error cases is the start-up view left as it was. Leaving the
    // rows out gives 1 to 25 instead, which takes in the last row.
    const Case cases[] = {
        {"no rows: whole screen", 0, 0, 0, 0, 1, 25},
        {"5 TO 10", 5, 10, 1, 0, 5, 10},
        {"one row", 25, 25, 1, 0, 25, 25},
        {"top 0", 0, 10, 1, 5, 1, 24},
        {"bottom below top", 10, 9, 1, 5, 1, 24},
        {"bottom past the screen", 1, 26, 1, 5, 1, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        console_init();
        put_cursor(7, 7);
        set_text_view(c.top, c.bottom, c.passed);
        EXPECT_EQ(pending_error, c.error);
        EXPECT_EQ(dest().view_top, c.view_top);
        EXPECT_EQ(dest().view_bottom, c.view_bottom);
        // Success homes the cursor to the new view's top; a refused call leaves it on row 7.
        EXPECT_EQ(dest().cursor_row, c.error ? 7 : c.view_top);
        errors_reset_for_tests();
    }
}

TEST_F(ConsoleTest, ClsTwoAfterViewPrintClearsTheViewAndHomesToIt) {
    mark_rows();
    set_text_view(5, 10, 1);
    clear_screen(2, 0, 1);
    // Rows 4 and 11 border the view, so their marks ('A' + 3 and 'A' + 10) show that the clear did
    // not spill over either edge.
    EXPECT_EQ(char_at(1, 4), 'D');
    for (int row = 5; row <= 10; ++row) EXPECT_EQ(char_at(1, row), ' ') << "row " << row;
    EXPECT_EQ(char_at(1, 11), 'K');
    EXPECT_EQ(dest().cursor_row, 5);
    EXPECT_EQ(dest().cursor_col, 1);
}
