// paint_changes and the colour depths: what is written to bring the terminal up to date.
#include <gtest/gtest.h>

#include "terminal/terminal.h"

namespace {

// Checks the escape sequences that bring a terminal from one TermGrid to the next, and the colour
// choices they rest on. The painter tests start from blank grids, change a few cells or the
// cursor, and pass the grids before and after to paint_changes. Cells lie row by row and count
// from 0, while the terminal's positions count from 1, so each expected move is one higher in both
// numbers.
TermGrid blank(int32_t columns, int32_t rows) {
    TermGrid grid;
    grid.columns = columns;
    grid.rows = rows;
    grid.cells.assign(size_t(columns) * rows, TermCell{});
    return grid;
}

// COLORTERM wins where it names true colour, even with TERM set to screen. Null and empty both
// leave the choice to TERM, and a null TERM ends at 16 colours.
TEST(ColourDepth, ChosenFromTheEnvironment) {
    struct Case {
        const char* colorterm;
        const char* term;
        ColourDepth depth;
    } cases[] = {
        {"truecolor", "xterm", ColourDepth::TrueColour},
        {"24bit", "screen", ColourDepth::TrueColour},
        {nullptr, "xterm-256color", ColourDepth::Palette256},
        {"", "tmux-256color", ColourDepth::Palette256},
        {nullptr, "linux", ColourDepth::Ansi16},
        {nullptr, nullptr, ColourDepth::Ansi16},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(colour_depth_from(c.colorterm, c.term), c.depth)
            << (c.colorterm ? c.colorterm : "-") << " / " << (c.term ? c.term : "-");
    }
}

// 38 and 48 introduce a foreground and a background. In 256 colours white is the last corner of
// the 6x6x6 cube, 16 + 36*5 + 6*5 + 5 = 231, and black its first, 16. The 16-colour codes start at
// 30 and 40, or at 90 and 100 for the bright half.
TEST(ColourDepth, PaletteColoursInEachDepth) {
    struct Case {
        uint32_t rgb;
        bool background;
        ColourDepth depth;
        const char* parameters;
    } cases[] = {
        {0xAA5500, false, ColourDepth::TrueColour, "38;2;170;85;0"},
        {0x0000AA, true, ColourDepth::TrueColour, "48;2;0;0;170"},
        {0xFFFFFF, false, ColourDepth::Palette256, "38;5;231"},
        {0x000000, true, ColourDepth::Palette256, "48;5;16"},
        {0x0000AA, false, ColourDepth::Ansi16, "34"},
        {0xAA5500, true, ColourDepth::Ansi16, "43"},
        {0xFFFF55, false, ColourDepth::Ansi16, "93"},
        {0x555555, true, ColourDepth::Ansi16, "100"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(colour_parameters(c.rgb, c.background, c.depth), c.parameters)
            << std::hex << c.rgb;
    }
}

TEST(ScreenPainter, OnlyChangedCellsAreWritten) {
    TermGrid before = blank(80, 25), after = blank(80, 25);
    after.cells[3 * 80 + 10] = {'A', 0xFFFFFF, 0x0000AA};
    after.cells[3 * 80 + 11] = {0x2554, 0xFFFFFF, 0x0000AA};
    const std::string out = paint_changes(before, after, ColourDepth::TrueColour);
    EXPECT_NE(out.find("\x1b[4;11H"), std::string::npos) << out;
    // Both cells share their colours and the terminal steps right by itself, so nothing may come
    // between the two glyphs.
    EXPECT_NE(out.find("A\xe2\x95\x94"), std::string::npos) << "neighbours without a move: " << out;
    EXPECT_EQ(out.find("\x1b[2J"), std::string::npos) << "no full redraw for two cells";
    EXPECT_LT(out.size(), 80u);
    EXPECT_EQ(paint_changes(after, after, ColourDepth::TrueColour), "")
        << "an unchanged screen writes nothing";
}

TEST(ScreenPainter, NewSizeRedrawsEverythingAndPlacesTheCursor) {
    TermGrid after = blank(40, 25);
    after.cursor_column = 4;
    after.cursor_row = 9;
    after.cursor = CursorShape::Underline;
    const std::string out = paint_changes(blank(80, 25), after, ColourDepth::Ansi16);
    EXPECT_NE(out.find("\x1b[2J"), std::string::npos);
    // The tail is 7 + 5 + 6 = 18 bytes: the move, the shape and the showing, in that order, so the
    // cursor appears only once it is in place.
    EXPECT_EQ(out.substr(out.size() - 18), "\x1b[10;5H\x1b[3 q\x1b[?25h");
    TermGrid block = after;
    block.cursor = CursorShape::Block;
    EXPECT_EQ(paint_changes(after, block, ColourDepth::Ansi16), "\x1b[1 q") << "only the shape";
}

// With the cursor shown, only what changed goes out: a move, a cell, or the cursor's hiding.
TEST(ScreenPainter, TheCursorIsTouchedOnlyWhereItChanged) {
    TermGrid before = blank(80, 25);
    before.cursor = CursorShape::Underline;
    before.cursor_column = 10;
    before.cursor_row = 23;
    TermGrid moved = before;
    moved.cursor_column = 11;
    EXPECT_EQ(paint_changes(before, moved, ColourDepth::Ansi16), "\x1b[24;12H");
    TermGrid typed = moved;
    typed.cells[23 * 80 + 10] = {'7', 0xAAAAAA, 0};
    typed.cursor_column = 12;
    // Writing the 7 at column 11 leaves the terminal at column 12, but the grid's cursor is at 13,
    // so a second move is needed before the cursor is shown again.
    EXPECT_EQ(paint_changes(moved, typed, ColourDepth::Ansi16),
              "\x1b[?25l\x1b[24;11H\x1b[0;37;40m7\x1b[24;13H\x1b[?25h");
    TermGrid hidden = typed;
    hidden.cursor = CursorShape::Hidden;
    EXPECT_EQ(paint_changes(typed, hidden, ColourDepth::Ansi16), "\x1b[?25l");
    EXPECT_EQ(paint_changes(hidden, hidden, ColourDepth::Ansi16), "");
}

}  // namespace
