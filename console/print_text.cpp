// PRINT's engine: characters at the cursor, owed line ends, wrapping and the control codes.
#include <algorithm>

#include "console/console.h"
#include "console/private/console_state.h"
#include "console/private/image_store.h"
#include "display/frame_control.h"
#include "errors/errors.h"
#include "platform/platform.h"
#include "strings/strings.h"

int32_t control_chars_off = 0;
int32_t raw_print = 0;

namespace {

constexpr int32_t kBellPauseMs = 250;  // the length of the PC speaker's beep

// One character being printed: whether it ends the string and a line end follows.
struct CharacterContext {
    bool last;
    bool newline;
    bool just_wrapped;
};

void store_cursor(screen_image* image, int32_t column, int32_t row) {
    image->cursor_col = static_cast<int16_t>(std::clamp<int32_t>(column, INT16_MIN, INT16_MAX));
    image->cursor_row = static_cast<int16_t>(std::clamp<int32_t>(row, INT16_MIN, INT16_MAX));
}

// Moves the cursor one column on; false when that passes the right edge (the cursor then stays).
bool advance_cursor(screen_image* image) {
    int32_t column = image->cursor_col + 1;
    bool passed;
    if (image->text) {
        passed = column > image->width;
    } else {
        int32_t glyph_w = glyph_width_px(image->font);
        passed = image->width - glyph_w < (column - 1) * glyph_w;
    }
    if (!passed) image->cursor_col = static_cast<int16_t>(column);
    return passed;
}

// Draws a character and moves on; at the right edge the last character of a string without a
// line end owes the move to the next line instead of making it.
void print_drawn(uint8_t code, CharacterContext* c) {
    screen_image* image = destination_image;
    draw_glyph(code);
    if (printer_active && ++printer_column > printer_width) {
        new_line();
        c->just_wrapped = true;
        printer_column = 1;
        return;
    }
    if (!advance_cursor(image)) return;
    if (c->last && !c->newline) {
        image->cursor_col = static_cast<int16_t>(image_columns(*image));
        image->wrap_pending = 1;
        return;
    }
    new_line();
    c->just_wrapped = true;
}

// A tab prints spaces up to the next tab stop (a multiple of 8 plus 1) or to the end of the
// line, whichever comes first: a line narrower than 8 columns, or a printer line that ends
// before the next stop, never reaches a stop, so the line end (made or owed) ends the tab too.
void print_tab(CharacterContext* c) {
    for (;;) {
        screen_image* image = destination_image;
        bool at_stop = (image->cursor_col & 7) == 0;
        c->just_wrapped = false;
        print_drawn(' ', c);
        if (at_stop || c->just_wrapped || image->wrap_pending || pending_error) return;
    }
}

void cursor_right(screen_image* image) {
    int32_t columns = image_columns(*image);
    if (image->cursor_row >= image->view_bottom && image->cursor_col >= columns) return;
    int32_t column = image->cursor_col + 1, row = image->cursor_row;
    if (column > columns) {
        column = 1;
        ++row;
    }
    store_cursor(image, column, row);
}

void cursor_left(screen_image* image) {
    bool first_column = image->cursor_col == 1;
    if (first_column &&
        (image->cursor_row == image->view_top || image->cursor_row > image->view_bottom))
        return;
    int32_t column = image->cursor_col - 1, row = image->cursor_row;
    if (column < 1) {
        column = image_columns(*image);
        --row;
    }
    store_cursor(image, column, row);
}

// Up and down move only inside the text view.
void cursor_up(screen_image* image) {
    if (image->view_top < image->cursor_row && image->cursor_row <= image->view_bottom)
        --image->cursor_row;
}

void cursor_down(screen_image* image) {
    if (image->view_top <= image->cursor_row && image->cursor_row < image->view_bottom)
        ++image->cursor_row;
}

// The control codes that move the cursor, clear, pause or end the line; false for others.
bool print_control(uint8_t code, CharacterContext* c) {
    screen_image* image = destination_image;
    switch (code) {
        case 28:
            cursor_right(image);
            return true;
        case 29:
            cursor_left(image);
            return true;
        case 30:
            cursor_up(image);
            return true;
        case 31:
            cursor_down(image);
            return true;
        case 12:
            clear_screen(0, 0, 0);
            printer_column = 1;
            return true;
        case 11:
            store_cursor(image, 1, image->view_top);
            printer_column = 1;
            return true;
        case 9:
            print_tab(c);
            return true;
        case 7:
            sleep_ms(kBellPauseMs);
            return true;
        case 10:
        case 13:
            new_line();
            printer_column = 1;
            return true;
        default:
            return false;
    }
}

void print_character(uint8_t code, CharacterContext* c) {
    if (printer_active) printer_page_used = 1;
    c->just_wrapped = false;
    if (!control_chars_off && !raw_print && print_control(code, c)) return;
    print_drawn(code, c);
}

}  // namespace

// PRINT of one item: the string at the cursor, then a line end when newline is 1.
void print_text(string_desc* s, int32_t newline) {
    // Control codes move the cursor without drawing, so the note is the whole print's.
    const PageChangeNote page_change;
    screen_image* image = destination_image;
    if (pending_error || !image) return;
    int32_t length = s ? s->len : 0;
    if (image->wrap_pending && (length > 0 || newline)) {
        image->wrap_pending = 0;
        if (length > 0) new_line();
    }
    CharacterContext c{false, newline != 0, false};
    // Characters are read through the descriptor each time: the line end of a CLS (code 12)
    // redraws the key line, which makes temporary strings.
    for (int32_t i = 0; i < length && !pending_error; ++i) {
        c.last = i == length - 1;
        print_character(s->chars[i], &c);
    }
    if (newline && !c.just_wrapped) new_line();
    if (newline && printer_active) printer_column = 1;
}

// _CONTROLCHR: control codes act (any value but 2) or print as glyphs (value 2).
void set_control_chars(int32_t value) { control_chars_off = value == 2 ? 1 : 0; }

// _CONTROLCHR function: -1 while control codes print as glyphs.
int32_t control_chars_state() { return control_chars_off ? -1 : 0; }
