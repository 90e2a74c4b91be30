// Drawing one character at the text cursor: a cell on text pages, glyph pixels on graphics.
#include "console/console.h"
#include "console/private/image_store.h"
#include "console/private/pixel_writer.h"
#include "display/fonts.h"
#include "display/frame_control.h"
#include "errors/errors.h"

namespace {

void draw_cell(screen_image* image, uint8_t code) {
    int32_t column = image->cursor_col, row = image->cursor_row;
    // A cursor outside the page (set directly by other code) draws nothing.
    if (column < 1 || column > image->width || row < 1 || row > image->height) return;
    size_t offset = (static_cast<size_t>(row - 1) * image->width + (column - 1)) * 2;
    cell_store(image->pixels + offset, code, text_attribute(*image));
}

// Built-in glyphs pixel by pixel; text_draw_mode bit 0 writes the set pixels in the foreground
// colour, bit 1 the clear ones in the background colour.
void draw_glyph_pixels(screen_image* image, uint8_t code) {
    if (!font_is_builtin(image->font)) return;
    glyph_info glyph = glyph_lookup(image->font, code);
    int32_t x0 = (image->cursor_col - 1) * glyph_width_px(image->font);
    int32_t y0 = (image->cursor_row - 1) * glyph_height_px(image->font);
    bool draw_set = image->text_draw_mode & 1, draw_clear = image->text_draw_mode & 2;
    for (int32_t y = 0; y < glyph.height; ++y) {
        for (int32_t x = 0; x < glyph.width; ++x) {
            bool set = glyph.bits[y * 8 + (glyph.doubled ? x / 2 : x)] != 0;
            if (set && draw_set) put_pixel(image, x0 + x, y0 + y, image->fg_color);
            if (!set && draw_clear) put_pixel(image, x0 + x, y0 + y, image->bg_color);
        }
    }
}

}  // namespace

void draw_glyph(uint32_t code) {
    const PageChangeNote page_change;
    screen_image* image = destination_image;
    if (pending_error || !image || !image->pixels) return;
    if (image->text) {
        draw_cell(image, static_cast<uint8_t>(code));
    } else {
        draw_glyph_pixels(image, static_cast<uint8_t>(code));
    }
}
