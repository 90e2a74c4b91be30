// CLS: clearing the page, the text view or the graphics viewport, and homing the cursor.
#include "console/console.h"
#include "console/private/console_state.h"
#include "console/private/error_numbers.h"
#include "console/private/image_store.h"
#include "console/private/pixel_writer.h"
#include "display/frame_control.h"
#include "errors/errors.h"

namespace {

constexpr int32_t kNoMethod = -1;

void clear_text(screen_image* image, int32_t method, uint32_t fill) {
    uint8_t attribute = fill_attribute(*image, fill);
    if (method == 0) fill_text_rows(image, 1, image->height, attribute);
    if (method == 2 || method == kNoMethod) {
        fill_text_rows(image, image->view_top, image->view_bottom, attribute);
    }
    // The last row holds the function-key line, which CLS clears along with the view.
    if (method == kNoMethod) fill_text_rows(image, image->height, image->height, attribute);
}

void fill_viewport(screen_image* image, uint32_t fill) {
    const graphics_state& g = image->graphics;
    if (g.view_kind == 0) {
        fill_box(image, 0, 0, image->width - 1, image->height - 1, fill);
        return;
    }
    fill_box(image, g.viewport_x1, g.viewport_y1, g.viewport_x2, g.viewport_y2, fill);
}

void centre_graphics_cursor(screen_image* image) {
    graphics_state& g = image->graphics;
    if (g.view_kind == 2) {
        g.cursor_x = (g.window_x1 + g.window_x2) / 2;
        g.cursor_y = (g.window_y1 + g.window_y2) / 2;
        return;
    }
    // Viewport-relative pixels, as a new image starts at (width / 2, height / 2).
    g.cursor_x = static_cast<float>((g.viewport_x2 - g.viewport_x1 + 1) / 2);
    g.cursor_y = static_cast<float>((g.viewport_y2 - g.viewport_y1 + 1) / 2);
}

void clear_graphics(screen_image* image, int32_t method, uint32_t fill) {
    int32_t glyph_h = glyph_height_px(image->font);
    if (method == 0) fill_box(image, 0, 0, image->width - 1, image->height - 1, fill);
    if (method == 1 || method == kNoMethod) fill_viewport(image, fill);
    if (method == 2) {
        fill_box(image, 0, (image->view_top - 1) * glyph_h, image->width - 1,
                 image->view_bottom * glyph_h - 1, fill);
    }
    if (method != 2) centre_graphics_cursor(image);
}

}  // namespace

// CLS: method 0 the whole page, 1 the graphics viewport, 2 the text view; no method the view
// and the last row (text) or the viewport (graphics). The fill colour replaces the background.
void clear_screen(int32_t method, uint32_t fill, int32_t passed) {
    const PageChangeNote page_change;
    screen_image* image = destination_image;
    if (pending_error || !image) return;
    bool bad_fill = (passed & 2) && image->bits_per_pixel != 32 && fill > image->mask;
    bool bad_method = (passed & 1) && (method < 0 || method > 2);
    if (bad_fill || bad_method) {
        runtime_error(kIllegalFunctionCall);
        return;
    }
    if (!(passed & 1)) method = kNoMethod;
    if (!(passed & 2)) fill = image->bg_color;
    image->cursor_row = image->view_top;
    image->cursor_col = 1;
    image->wrap_pending = 0;  // the home position owes no line end
    image->graphics.draw_angle = 0.0;
    image->graphics.draw_scale = 1.0;
    if (image->text) {
        clear_text(image, method, fill);
    } else {
        clear_graphics(image, method, fill);
    }
    if (method == 2 || (method == 1 && image->text)) return;
    key_line_redraw = 1;
    refresh_key_line();
}
