// PRINT's item placement: fitting an item on the line, comma zones, TAB() and SPC().
#include <cstring>

#include "console/console.h"
#include "console/private/error_numbers.h"
#include "console/private/image_store.h"
#include "errors/errors.h"
#include "strings/strings.h"

namespace {

constexpr int32_t kZoneWidth = 14;  // print zones start at columns 1, 15, 29, ...

// A temporary of an optional carriage return followed by spaces.
string_desc* line_end_and_spaces(bool line_end, int32_t spaces) {
    if (spaces < 0) spaces = 0;
    string_desc* s = string_new(spaces + (line_end ? 1 : 0), true);
    if (!s) return empty_string;
    if (line_end) s->chars[0] = '\r';
    if (spaces > 0) std::memset(s->chars + (line_end ? 1 : 0), ' ', static_cast<size_t>(spaces));
    return s;
}

bool beyond_16_bits(int32_t n) { return n < -32768 || n > 32767; }

}  // namespace

// Before a PRINT item: an item that would not fit in the rest of the line starts a new one.
void fit_item(string_desc* s) {
    screen_image* image = destination_image;
    if (pending_error || !image) return;
    if (image->wrap_pending || image->cursor_col == 1) return;
    int64_t length = s ? s->len : 0;
    int64_t glyph_w = image->text ? 1 : glyph_width_px(image->font);
    if ((image->cursor_col - 1) * glyph_w + length * glyph_w > image->width) new_line();
}

// PRINT's ",": spaces up to the next zone that leaves a whole zone on the line, else to the
// last column.
void print_comma_zone() {
    screen_image* image = destination_image;
    if (pending_error || !image) return;
    if (image->wrap_pending) {
        new_line();
        image->wrap_pending = 0;
        return;
    }
    int32_t columns = image_columns(*image);
    print_text(space_string, 0);
    while (!pending_error) {
        int32_t column = image->cursor_col, row = image->cursor_row;
        bool zone_start = (column - 1) % kZoneWidth == 0 && column <= columns - (kZoneWidth - 1);
        if (column == 1 || zone_start || column >= columns) return;
        print_text(space_string, 0);
        if (image->cursor_col == column && image->cursor_row == row) return;  // no progress
    }
}

// TAB(n): spaces to column n, or a line end and spaces when column n has been passed.
string_desc* tab_text(int32_t column) {
    if (pending_error) return empty_string;
    if (beyond_16_bits(column)) {
        runtime_error(kOutOfMemory);
        return empty_string;
    }
    const screen_image* image = destination_image;
    if (!image) return empty_string;
    int32_t width = image_columns(*image), position = image->cursor_col;
    if (width > 0 && column > width) column %= width;
    if (column < 1) column = 1;
    if (column < position) return line_end_and_spaces(true, column - 1);
    return line_end_and_spaces(false, column - position);
}

// SPC(n): n spaces (modulo the line), continued on the next line when they do not fit.
string_desc* spc_text(int32_t count) {
    if (pending_error) return empty_string;
    if (beyond_16_bits(count)) {
        runtime_error(kOutOfMemory);
        return empty_string;
    }
    const screen_image* image = destination_image;
    if (!image) return empty_string;
    int32_t columns = image_columns(*image);
    if (count < 0) count = 0;
    if (columns > 0) count %= columns;
    int32_t room = columns - image->cursor_col + 1;
    if (count > room) return line_end_and_spaces(true, count - room);
    return line_end_and_spaces(false, count);
}
