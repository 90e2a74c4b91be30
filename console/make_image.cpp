// Making images: the per-mode properties, a new record's fields, its palette and its pixels.
#include <cstdlib>
#include <cstring>

#include "console/console.h"
#include "console/private/console_state.h"
#include "console/private/image_store.h"
#include "display/fonts.h"
#include "display/frame_control.h"

namespace {

// Ties a mode number to its properties. A lookup compares the number, so the rows may stand in any
// order and the numbers may have gaps.
struct ModeRow {
    int32_t mode;
    ModeProperties properties;
};
// The classic screen modes with their sizes, depths, fonts and start colours; 256 and 32 are
// the 8-bit and 32-bit images of any size.
constexpr ModeRow kModes[] = {
    {0, {0, 0, 2, 16, 16, 7, 0}},      {1, {320, 200, 1, 2, 8, 3, 0}},
    {2, {640, 200, 1, 1, 8, 1, 0}},    {7, {320, 200, 1, 4, 8, 15, 0}},
    {8, {640, 200, 1, 4, 8, 15, 0}},   {9, {640, 350, 1, 4, 14, 15, 0}},
    {10, {640, 350, 1, 2, 14, 3, 0}},  {11, {640, 480, 1, 1, 16, 1, 0}},
    {12, {640, 480, 1, 4, 16, 15, 0}}, {13, {320, 200, 1, 8, 8, 15, 0}},
    {256, {0, 0, 1, 8, 16, 15, 0}},    {32, {0, 0, 4, 32, 16, 0xFFFFFFFF, 0xFF000000}},
};

// Needs width and height already set. The far corners are inclusive: a 320 x 200 image gets 319
// and 199, with the graphics cursor at 160, 100.
void init_graphics_state(screen_image* image) {
    graphics_state& g = image->graphics;
    g = graphics_state{};
    g.viewport_x2 = image->width - 1;
    g.viewport_y2 = image->height - 1;
    g.cursor_x = static_cast<float>(image->width / 2);
    g.cursor_y = static_cast<float>(image->height / 2);
    g.scale_x = g.scale_y = 1.0f;
    g.window_x2 = static_cast<float>(image->width - 1);
    g.window_y2 = static_cast<float>(image->height - 1);
    g.draw_angle = 0.0;
    g.draw_scale = 1.0;
}

// The limit counts character cells in mode 0 and pixels in the other modes.
bool size_fits(int32_t width, int32_t height, int32_t mode) {
    int32_t limit = mode == 0 ? kMaxTextSize : kMaxPixelSize;
    return width >= 1 && height >= 1 && width <= limit && height <= limit;
}

}  // namespace

// The result points into the constant table, so it stays good for the whole run; nullptr marks an
// unknown mode, which new_image relies on to reject it.
const ModeProperties* mode_properties(int32_t mode) {
    for (const ModeRow& row : kModes)
        if (row.mode == mode) return &row.properties;
    return nullptr;
}

bool font_is_builtin(int32_t font) { return font == 8 || font == 9 || (font >= 14 && font <= 17); }

// The result is above zero even for an unknown font, because image_columns divides by it. The
// built-in test comes first to keep other font numbers from indexing the table.
int32_t glyph_width_px(int32_t font) {
    return font_is_builtin(font) && font_width[font] > 0 ? font_width[font] : 8;
}

int32_t glyph_height_px(int32_t font) {
    return font_is_builtin(font) && font_height[font] > 0 ? font_height[font] : 16;
}

int32_t image_columns(const screen_image& image) {
    return image.text ? image.width : image.width / glyph_width_px(image.font);
}

// A partial row at the bottom is not counted, and a graphics image lower than one glyph has 0
// rows.
int32_t image_rows(const screen_image& image) {
    return image.text ? image.height : image.height / glyph_height_px(image.font);
}

// Leaves the last row out of the scrolling view, where the function-key line is drawn: 25 rows
// give 24. Images of one row or none still get 1.
int32_t default_view_bottom(const screen_image& image) {
    int32_t rows = image_rows(image);
    return rows - 1 < 1 ? 1 : rows - 1;
}

// The cast comes first so that the whole product is computed in size_t. An 80 x 25 text page takes
// 80 * 25 * 2 = 4000 bytes.
size_t image_byte_size(const screen_image& image) {
    return static_cast<size_t>(image.width) * image.height * image.bytes_per_pixel;
}

// The mode must be in the table, as the lookup is dereferenced unchecked; make_image tests it
// beforehand. Pixels, flags and ownership are left alone.
void init_image_fields(screen_image* image, int32_t width, int32_t height, int32_t mode) {
    const ModeProperties& p = *mode_properties(mode);
    image->width = static_cast<uint16_t>(width);
    image->height = static_cast<uint16_t>(height);
    image->mode = static_cast<uint16_t>(mode);
    image->text = mode == 0;
    image->bytes_per_pixel = p.bytes_per_pixel;
    image->bits_per_pixel = p.bits_per_pixel;
    // Shifting a 32-bit value by 32 is undefined, so full depth has its own case. 4 bits give 15,
    // the highest colour number.
    image->mask = p.bits_per_pixel >= 32 ? 0xFFFFFFFFu : (1u << p.bits_per_pixel) - 1;
    image->font = p.font;
    image->fg_color = image->draw_color = p.fg_color;
    image->bg_color = p.bg_color;
    image->cursor_visible = 0;
    image->cursor_start = image->cursor_stop = mode == 0 ? 4 : 0;
    image->text_draw_mode = 3;
    image->wrap_pending = 0;
    image->transparent_color = -1;
    image->cursor_col = image->cursor_row = 1;
    image->view_top = 1;
    // Comes after text, height and font, from which the row count is worked out.
    image->view_bottom = static_cast<int16_t>(default_view_bottom(*image));
    init_graphics_state(image);
    if (image->palette) reset_palette(image);
}

// The caller keeps ownership of memory: kOwnsPixels is not set, so release_slot will not free it.
// A result of 0 means failure.
int32_t make_image(int32_t width, int32_t height, int32_t mode, uint8_t* memory) {
    const ModeProperties* p = mode_properties(mode);
    if (!p || !size_fits(width, height, mode)) return 0;
    int32_t slot = take_slot();
    if (!slot) return 0;  // slot 0 is a real record, but never an image
    screen_image* image = image_at_slot(slot);
    // Must be set before any release_slot call, which ignores slots that are not valid.
    image->valid = 1;
    image->pixels = memory;
    if (p->bits_per_pixel != 32) {
        image->palette = static_cast<uint32_t*>(std::calloc(1, kPaletteBytes));
        if (!image->palette) {
            release_slot(slot);
            return 0;
        }
        image->flags |= kOwnsPalette;
    }
    init_image_fields(image, width, height, mode);
    return slot;
}

int32_t make_image_with_memory(int32_t width, int32_t height, int32_t mode) {
    int32_t slot = make_image(width, height, mode, nullptr);
    // A failed make_image gives slot 0, which is never valid, so this one test covers it.
    screen_image* image = valid_image(slot);
    if (!image) return 0;
    size_t bytes = image_byte_size(*image);
    // Text cells can start uninitialised because fill_text_rows below writes every one of them.
    image->pixels = static_cast<uint8_t*>(image->text ? std::malloc(bytes) : std::calloc(1, bytes));
    if (!image->pixels) {
        release_slot(slot);
        return 0;
    }
    image->flags |= kOwnsPixels;
    fill_text_rows(image, 1, image->height, 7);  // blank cells; graphics stay calloc's zeros
    return slot;
}

// The cursor and view go back to their defaults because a new glyph height changes the row count
// of a graphics image: 480 pixels hold 30 rows at height 16 but 60 at height 8.
void apply_image_font(int32_t font, screen_image* image) {
    image->font = font;
    image->cursor_col = image->cursor_row = 1;
    image->wrap_pending = 0;
    image->view_top = 1;
    image->view_bottom = static_cast<int16_t>(default_view_bottom(*image));
    // The producer must draw the next frame in full when the shown page's cell size changes.
    previous_frame_valid.store(false, std::memory_order_relaxed);
}
