// The destination, source and display selections and the handles that name them.
#include "console/console.h"
#include "console/private/error_numbers.h"
#include "console/private/image_store.h"
#include "errors/errors.h"

screen_image* destination_image = nullptr;
screen_image* source_image = nullptr;
// Written by the program thread (screen and page changes); read by the frame producer.
std::atomic<screen_image*> display_image{nullptr};

int32_t destination_slot = 0;
int32_t source_slot = 0;
int32_t display_slot = 0;

void select_destination(int32_t slot) {
    destination_slot = slot;
    destination_image = valid_image(slot);
}

void select_source(int32_t slot) {
    source_slot = slot;
    source_image = valid_image(slot);
}

void select_display(int32_t slot) {
    display_slot = slot;
    // Release: the producer that sees the new pointer also sees the record's fields.
    display_image.store(valid_image(slot), std::memory_order_release);
}

int32_t resolve_image(int32_t handle_or_page) {
    if (handle_or_page >= 0) return get_page_image(handle_or_page);
    if (handle_or_page == INT32_MIN || !image_slot_is_valid(-handle_or_page)) {
        runtime_error(kInvalidHandle);
        return 0;
    }
    return -handle_or_page;
}

// _DEST: the image that receives all output.
void set_destination(int32_t handle) {
    if (pending_error) return;
    int32_t slot = resolve_image(handle);
    if (slot) select_destination(slot);
}

// _SOURCE: the image that reading statements look at.
void set_source(int32_t handle) {
    if (pending_error) return;
    int32_t slot = resolve_image(handle);
    if (slot) select_source(slot);
}

int32_t get_destination() { return -destination_slot; }
int32_t get_source() { return -source_slot; }
int32_t get_display() { return -display_slot; }

// _FONT: a built-in font for an image; cursor home and the default text view for its rows.
void set_image_font(int32_t font, screen_image* image) {
    if (pending_error || !image) return;
    if (!font_is_builtin(font)) {
        runtime_error(kIllegalFunctionCall);
        return;
    }
    apply_image_font(font, image);
}

void reset_page_colours() {
    if (!destination_image) return;
    const ModeProperties* p = mode_properties(destination_image->mode);
    if (!p) return;
    destination_image->fg_color = destination_image->draw_color = p->fg_color;
    destination_image->bg_color = p->bg_color;
}

// CSRLIN: the row the next character goes to.
int32_t cursor_row_query() {
    const screen_image* image = destination_image;
    if (pending_error || !image) return 0;
    if (!image->wrap_pending) return image->cursor_row;
    return image->cursor_row >= image->view_bottom ? image->view_bottom : image->cursor_row + 1;
}

// POS: the column the next character goes to.
int32_t cursor_column_query() {
    const screen_image* image = destination_image;
    if (pending_error || !image) return 0;
    return image->wrap_pending ? 1 : image->cursor_col;
}
