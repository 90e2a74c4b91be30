// KEY ON / KEY OFF: the function-key line on the last row of page 0.
#include <algorithm>
#include <cstdio>

#include "console/console.h"
#include "console/private/console_state.h"
#include "console/private/image_store.h"
#include "console/private/pixel_writer.h"
#include "display/frame_control.h"
#include "errors/errors.h"
#include "input/key_table.h"
#include "strings/strings.h"

int32_t key_line_wanted = 0;
int32_t key_line_shown = 0;
int32_t key_line_redraw = 0;

namespace {

constexpr int32_t kLabelledKeys = 12;

struct KeySlots {
    int32_t width, span;  // columns per key and the columns the keys may start in
};

// Twelve equal slots when they get 8 columns each, else slots of 8 (ten on 80 columns).
KeySlots key_slots(int32_t columns) {
    if (columns < 8) return {columns, columns};
    int32_t width = columns / kLabelledKeys;
    if (width < 8) return {8, (columns / 8) * 8};
    return {width, width * kLabelledKeys};
}

// Control codes shown as the glyphs of what they do (bell, arrows, return...).
uint8_t visible_glyph(uint8_t code) {
    static constexpr uint8_t kCodes7To13[] = {14, 254, 26, 60, 127, 22, 27};
    static constexpr uint8_t kCodes28To31[] = {16, 17, 24, 25};
    if (code >= 7 && code <= 13) return kCodes7To13[code - 7];
    if (code >= 28 && code <= 31) return kCodes28To31[code - 28];
    return code;
}

struct SavedPage {
    int16_t cursor_col, cursor_row;
    uint8_t wrap_pending;
    uint32_t fg_color, bg_color;
};

SavedPage save_page(const screen_image& image) {
    return {image.cursor_col, image.cursor_row, image.wrap_pending, image.fg_color, image.bg_color};
}

void restore_colours(screen_image* image, const SavedPage& saved) {
    image->fg_color = saved.fg_color;
    image->bg_color = saved.bg_color;
}

void put_cursor(screen_image* image, int32_t column, int32_t row) {
    image->cursor_col = static_cast<int16_t>(column);
    image->cursor_row = static_cast<int16_t>(row);
    image->wrap_pending = 0;
}

void erase_last_row(screen_image* image, int32_t rows, int32_t columns) {
    if (!image->text) {
        int32_t glyph_h = glyph_height_px(image->font);
        uint32_t fill =
            image->bits_per_pixel == 32 ? image->bg_color | 0xFF000000u : image->bg_color;
        fill_box(image, 0, (rows - 1) * glyph_h, image->width - 1, rows * glyph_h - 1, fill);
        return;
    }
    for (int32_t column = 0; column < columns; ++column) print_text(space_string, 0);
    put_cursor(image, 1, rows);
}

void set_reverse_video(screen_image* image, const SavedPage& saved) {
    if (!image->text) {
        image->fg_color = saved.bg_color;
        image->bg_color = saved.fg_color;
        return;
    }
    bool dark = saved.bg_color == 0;
    image->fg_color = dark ? 0 : 7;
    image->bg_color = dark ? 7 : 0;
}

// One label: the key number, then its text in reverse video padded to the end of the slot.
// The text is cut at the slot's end so that nothing wraps off the last row.
void draw_label(screen_image* image, int32_t key, int32_t start, int32_t end,
                const SavedPage& saved) {
    char digits[4];
    int32_t digit_count = std::snprintf(digits, sizeof digits, "%d", static_cast<int>(key));
    print_text(string_from_bytes(digits, digit_count), 0);
    const string_desc* text = key_table[soft_key_entry(key)].soft_key_text;
    int32_t room = end - (start + digit_count) + 1;
    if (!text || text->len == 0 || room <= 0) return;
    uint8_t label[256];  // wider slots stay blank past this from the erase
    room = std::min<int32_t>(room, sizeof label);
    for (int32_t i = 0; i < room; ++i)
        label[i] = i < text->len ? visible_glyph(text->chars[i]) : ' ';
    set_reverse_video(image, saved);
    raw_print = 1;
    print_text(string_from_bytes(label, room), 0);
    raw_print = 0;
    restore_colours(image, saved);
}

void draw_labels(screen_image* image, int32_t rows, int32_t columns, const SavedPage& saved) {
    KeySlots slots = key_slots(columns);
    for (int32_t key = 1; key <= kLabelledKeys; ++key) {
        int32_t start = (key - 1) * slots.width + 1;
        if (start > slots.span) break;
        put_cursor(image, start, rows);
        draw_label(image, key, start, key * slots.width, saved);
    }
}

// Whether the line must be drawn now, updating the request and the shown state.
bool key_line_due() {
    if (key_line_redraw) {
        key_line_redraw = 0;
        return key_line_wanted != 0;
    }
    if (key_line_shown == key_line_wanted) return false;
    key_line_shown = key_line_wanted;
    return true;
}

}  // namespace

// Draws or erases the function-key line on page 0 when it is due; the cursor, colours and
// destination are left as they were.
void refresh_key_line() {
    const PageChangeNote page_change;
    if (!key_line_due()) return;
    screen_image* image = valid_image(page_slot(0));
    if (!image || !image->pixels) return;
    int32_t saved_destination = destination_slot, saved_printer = printer_active;
    int32_t mark = temp_top;
    select_destination(page_slot(0));
    // A form feed sent to the printer redraws the screen's line, not a line on the sheet.
    printer_active = 0;
    SavedPage saved = save_page(*image);
    int32_t rows = image_rows(*image), columns = image_columns(*image);
    put_cursor(image, 1, rows);
    erase_last_row(image, rows, columns);
    if (key_line_wanted) draw_labels(image, rows, columns, saved);
    image->cursor_col = saved.cursor_col;
    image->cursor_row = saved.cursor_row;
    image->wrap_pending = saved.wrap_pending;
    restore_colours(image, saved);
    printer_active = saved_printer;
    select_destination(saved_destination);
    string_release_temps(mark, 0);
}

// KEY ON: show the function-key line.
void key_line_on() {
    if (pending_error) return;
    key_line_wanted = 1;
    refresh_key_line();
}

// KEY OFF: erase the function-key line.
void key_line_off() {
    if (pending_error) return;
    key_line_wanted = 0;
    refresh_key_line();
}
