// INPUT's cursor on graphics destinations: the cursor cell's pixels inverted with fg_color.
#include "input/private/graphics_cursor.h"

#include <algorithm>

#include "console/console.h"
#include "console/screen.h"
#include "display/frame_control.h"

namespace {

// Inverts the cursor cell by XOR, so a second pass over the same pixels restores them, and drawn
// records which state the image is in. An update flips the cell only when that state must change.
// Removal has to come before the cursor moves or text is printed, since the second pass works out
// the cell afresh from the image's current values.
constexpr int64_t kBlinkHiddenBit = 512;  // hidden while bit 9 of the millisecond clock is set

bool blinks(const screen_image& image) {
    return !font_is_builtin(image.font) || image.mode == 256 || image.mode == 32;
}

void invert_pixel(screen_image* image, int32_t x, int32_t y) {
    // Counts pixels, not bytes, so x and y must already lie inside the image.
    const size_t index = static_cast<size_t>(y) * image->width + static_cast<size_t>(x);
    if (image->bytes_per_pixel == 4) {
        reinterpret_cast<uint32_t*>(image->pixels)[index] ^= image->fg_color;
    } else {
        image->pixels[index] ^= static_cast<uint8_t>(image->fg_color);
    }
}

// The cell under the cursor, clipped to the image.
void invert_cell(screen_image* image) {
    const PageChangeNote page_change;
    const int32_t glyph_w = glyph_width_px(image->font);
    const int32_t glyph_h = glyph_height_px(image->font);
    const int32_t x0 = std::max((image->cursor_col - 1) * glyph_w, 0);
    const int32_t y0 = std::max((image->cursor_row - 1) * glyph_h, 0);
    // With 8-pixel glyphs, column 3 covers x 16 to 23, or just x 16 when the cursor blinks.
    const int32_t x1 = std::min(x0 + (blinks(*image) ? 1 : glyph_w), int32_t{image->width});
    const int32_t y1 = std::min(y0 + glyph_h, int32_t{image->height});
    for (int32_t y = y0; y < y1; ++y) {
        for (int32_t x = x0; x < x1; ++x) invert_pixel(image, x, y);
    }
}

bool drawable(const screen_image* image) {
    return image && image->valid && !image->text && image->pixels &&
           (image->bytes_per_pixel == 1 || image->bytes_per_pixel == 4);
}

}  // namespace

void graphics_cursor_update(GraphicsCursor* cursor, int64_t now_ms) {
    if (!drawable(cursor->image)) return;
    // A blinking cursor shows at 500 ms, is hidden at 600 and shows again at 1024.
    const bool wanted = !blinks(*cursor->image) || (now_ms & kBlinkHiddenBit) == 0;
    if (wanted == cursor->drawn) return;
    invert_cell(cursor->image);
    cursor->drawn = wanted;
}

bool graphics_cursor_blinks(const GraphicsCursor& cursor) {
    return drawable(cursor.image) && blinks(*cursor.image);
}

void graphics_cursor_remove(GraphicsCursor* cursor) {
    // A cell in its hidden phase is already restored; another pass would draw it.
    if (!cursor->drawn || !drawable(cursor->image)) return;
    invert_cell(cursor->image);
    cursor->drawn = false;
}
