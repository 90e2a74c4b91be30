// The line end: the cursor to the next line, scrolling only the text view when it is passed.
#include <algorithm>
#include <cstring>

#include "console/console.h"
#include "console/private/console_state.h"
#include "console/private/image_store.h"
#include "console/private/pixel_writer.h"
#include "display/frame_control.h"
#include "errors/errors.h"

namespace {

struct ViewRows {
    int32_t top, bottom;  // clipped to the image's rows; empty when top > bottom
};

ViewRows clipped_view(const screen_image& image) {
    return {std::max<int32_t>(image.view_top, 1),
            std::min<int32_t>(image.view_bottom, image_rows(image))};
}

// One block move of the view's rows and one row fill: the cost of a scroll does not depend on
// how much is printed.
void scroll_text_view(screen_image* image, ViewRows view) {
    size_t row_bytes = static_cast<size_t>(image->width) * 2;
    uint8_t* top = image->pixels + (view.top - 1) * row_bytes;
    cells_move(top, top + row_bytes, (view.bottom - view.top) * size_t{image->width});
    fill_text_rows(image, view.bottom, view.bottom, text_attribute(*image));
}

void scroll_graphics_view(screen_image* image, ViewRows view) {
    int32_t glyph_h = glyph_height_px(image->font);
    size_t line_bytes = static_cast<size_t>(image->width) * image->bytes_per_pixel;
    size_t text_row_bytes = line_bytes * glyph_h;
    uint8_t* top = image->pixels + (view.top - 1) * text_row_bytes;
    std::memmove(top, top + text_row_bytes, (view.bottom - view.top) * text_row_bytes);
    fill_box(image, 0, (view.bottom - 1) * glyph_h, image->width - 1, view.bottom * glyph_h - 1,
             image->bg_color);
}

void scroll_view_up(screen_image* image) {
    ViewRows view = clipped_view(*image);
    if (view.top > view.bottom || !image->pixels) return;
    if (image->text) {
        scroll_text_view(image, view);
    } else {
        scroll_graphics_view(image, view);
    }
}

// Set once at start-up (the transcript); called on the program thread.
LineEndObserver line_end_observer = nullptr;

}  // namespace

void set_line_end_observer(LineEndObserver observer) { line_end_observer = observer; }

void fill_text_rows(screen_image* image, int32_t first_row, int32_t last_row, uint8_t attribute) {
    first_row = std::max(first_row, 1);
    last_row = std::min<int32_t>(last_row, image->height);
    if (!image->text || !image->pixels || first_row > last_row) return;
    uint8_t* cell = image->pixels + static_cast<size_t>(first_row - 1) * image->width * 2;
    cells_fill(cell, static_cast<size_t>(last_row - first_row + 1) * image->width, ' ', attribute);
}

void new_line() {
    const PageChangeNote page_change;
    screen_image* image = destination_image;
    if (pending_error || !image) return;
    int32_t row = image->cursor_row + 1;
    if (line_end_observer && image->text &&
        image == display_image.load(std::memory_order_relaxed)) {
        line_end_observer(*image, image->cursor_row, row > image->view_bottom && !printer_active);
    }
    image->cursor_col = 1;
    if (row <= image->view_bottom) {
        image->cursor_row = static_cast<int16_t>(row);
        return;
    }
    if (printer_active) {
        printer_page_full();
        return;
    }
    scroll_view_up(image);
    image->cursor_row = image->view_bottom;
}
