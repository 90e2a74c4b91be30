// LOCATE: cursor position, visibility and shape, and the switch to 80 x 50 on the start screen.
#include <cstring>

#include "console/console.h"
#include "console/private/error_numbers.h"
#include "console/private/image_store.h"
#include "display/frame_control.h"
#include "errors/errors.h"

namespace {

constexpr int32_t kTallRows = 50;
constexpr size_t kStartScreenBytes = 80 * 25 * 2;

struct LocateArguments {
    int32_t row, column, visible, start, stop, passed;
    bool has(int32_t bit) const { return (passed & bit) != 0; }
};

// The untouched start-up screen grows to 80 x 50 for a row below it, keeping what it shows.
void switch_to_tall_screen() {
    uint8_t saved[kStartScreenBytes];
    cells_read(saved, text_memory(), kStartScreenBytes / 2);
    uint32_t fg = destination_image->fg_color, bg = destination_image->bg_color;
    set_width(0, 80, kTallRows, 3);
    cells_write(text_memory(), saved, kStartScreenBytes / 2);
    if (!destination_image) return;
    destination_image->fg_color = fg;
    destination_image->bg_color = bg;
}

// A column passed must lie on the image.
bool column_ok(const LocateArguments& a, const screen_image& image) {
    return !a.has(2) || (a.column >= 1 && a.column <= image_columns(image));
}

// Rows from view_top to view_bottom, and the last row of the screen, take the cursor.
bool row_allowed(const LocateArguments& a) {
    const screen_image& image = *destination_image;
    int32_t rows = image_rows(image);
    if (a.row < image.view_top) return false;
    if (a.row <= image.view_bottom || a.row == rows) return true;
    if (!default_screen_pending) return false;
    default_screen_pending = 0;
    if (a.row > kTallRows || !column_ok(a, image) || !image.text) return false;
    switch_to_tall_screen();
    return !pending_error && destination_image;
}

bool rest_allowed(const LocateArguments& a) {
    const screen_image& image = *destination_image;
    if (!column_ok(a, image)) return false;
    if (a.has(4) && a.visible != 0 && a.visible != 1) return false;
    if (a.has(8) && (a.start < 0 || a.start > 31)) return false;
    return !(a.has(16) && (a.stop < 0 || a.stop > 31));
}

// The cursor of a screen page is the screen's: visibility and shape go to every page.
void apply_cursor_shape(screen_image* image, const LocateArguments& a) {
    if (a.has(4)) image->cursor_visible = static_cast<uint8_t>(a.visible);
    if (a.has(8)) image->cursor_start = static_cast<uint8_t>(a.start);
    if (a.has(16)) image->cursor_stop = static_cast<uint8_t>(a.stop);
    if (!(image->flags & kScreenPage)) return;
    for (int32_t page = 0; page < page_count(); ++page) {
        screen_image* other = valid_image(page_slot(page));
        if (!other) continue;
        if (a.has(4)) other->cursor_visible = image->cursor_visible;
        if (a.has(8 | 16)) {
            other->cursor_start = image->cursor_start;
            other->cursor_stop = image->cursor_stop;
        }
    }
}

}  // namespace

// LOCATE: row, column, visibility, first and last scan line (passed bits 1, 2, 4, 8, 16).
void locate_cursor(int32_t row, int32_t column, int32_t visible, int32_t start, int32_t stop,
                   int32_t passed) {
    const PageChangeNote page_change;
    if (pending_error || !destination_image) return;
    LocateArguments a{row, column, visible, start, stop, passed};
    if (a.has(1) && !row_allowed(a)) {
        runtime_error(kIllegalFunctionCall);
        return;
    }
    if (!rest_allowed(a)) {
        runtime_error(kIllegalFunctionCall);
        return;
    }
    screen_image* image = destination_image;
    if (a.has(1)) image->cursor_row = static_cast<int16_t>(row);
    if (a.has(2)) image->cursor_col = static_cast<int16_t>(column);
    if (a.has(1) || a.has(2)) {
        image->wrap_pending = 0;
    } else if (image->wrap_pending) {
        image->wrap_pending = 2;
    }
    apply_cursor_shape(image, a);
}
