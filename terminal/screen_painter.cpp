// paint_changes: the ANSI bytes that bring a terminal from one grid of cells to the next.
#include "terminal/terminal.h"

namespace {

// The colours last sent in this paint. While known is false, the first cell written must send its
// colours, whatever the terminal had before.
struct Pen {
    bool known = false;
    uint32_t fg = 0, bg = 0;
};

void move_to(std::string& out, int32_t row, int32_t column) {
    out += "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
}

// The leading 0 also clears attributes such as bold or reverse left by other output. Colours are
// compared as RGB, before any reduction to the palette.
void set_pen(std::string& out, Pen& pen, const TermCell& cell, ColourDepth depth) {
    if (pen.known && pen.fg == cell.fg && pen.bg == cell.bg) return;
    out += "\x1b[0;" + colour_parameters(cell.fg, false, depth) + ";" +
           colour_parameters(cell.bg, true, depth) + "m";
    pen = {true, cell.fg, cell.bg};
}

bool cursor_in_view(const TermGrid& grid) {
    return grid.cursor != CursorShape::Hidden && grid.cursor_row >= 0 && grid.cursor_column >= 0 &&
           grid.cursor_row < grid.rows && grid.cursor_column < grid.columns;
}

// Blinking shapes: the terminal blinks the cursor, so the runtime's blink sends nothing.
const char* shape_sequence(CursorShape shape) {
    return shape == CursorShape::Block ? "\x1b[1 q" : "\x1b[3 q";
}

}  // namespace

// Encodes in one to three bytes: 0x2588 becomes E2 96 88.
void append_utf8(std::string& out, uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string paint_changes(const TermGrid& before, const TermGrid& after, ColourDepth depth) {
    const bool full = before.columns != after.columns || before.rows != after.rows ||
                      before.cells.size() != after.cells.size();
    std::string cells;
    Pen pen;
    int32_t at_row = -1, at_column = -1;  // where the terminal's cursor stands after our writes
    for (int32_t row = 0; row < after.rows; ++row) {
        for (int32_t column = 0; column < after.columns; ++column) {
            const size_t i = size_t(row) * after.columns + column;
            const TermCell& cell = after.cells[i];
            if (!full && cell == before.cells[i]) continue;
            if (row != at_row || column != at_column) move_to(cells, row, column);
            set_pen(cells, pen, cell, depth);
            append_utf8(cells, cell.glyph < 0x20 ? ' ' : cell.glyph);
            at_row = row;
            at_column = column + 1;
        }
    }
    // The cursor is hidden while cells are written (it would flicker along), and otherwise
    // touched only where it changed: an unchanged screen writes nothing.
    const bool was_shown = !full && cursor_in_view(before);
    std::string out;
    if (full) {
        out = "\x1b[?25l\x1b[0m\x1b[2J";
    } else if (!cells.empty() && was_shown) {
        out = "\x1b[?25l";
    }
    out += cells;
    const bool shown_now = was_shown && cells.empty();
    if (!cursor_in_view(after)) {
        if (shown_now) out += "\x1b[?25l";
        return out;
    }
    if (!shown_now || before.cursor_row != after.cursor_row ||
        before.cursor_column != after.cursor_column) {
        move_to(out, after.cursor_row, after.cursor_column);
    }
    if (full || before.cursor != after.cursor) out += shape_sequence(after.cursor);
    if (!shown_now) out += "\x1b[?25h";
    return out;
}
