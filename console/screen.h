// Screen images: the image record, the image table, screen pages and the selections.
#pragma once

#include <cstdint>

#include "console/shared_page.h"

// The graphics-drawing state that follows a graphics page when the active page changes.
struct graphics_state {
    uint8_t marker;
    int32_t viewport_x1, viewport_y1, viewport_x2, viewport_y2;
    int32_t viewport_offset_x, viewport_offset_y;
    float cursor_x, cursor_y;
    uint8_t view_kind; // 0 none, 1 clipped viewport, 2 window coordinates
    float scale_x, scale_y, scale_offset_x, scale_offset_y;
    float window_x1, window_y1, window_x2, window_y2;
    double draw_angle, draw_scale;
    uint8_t end_marker;
};

// Flag bits of screen_image::flags.
inline constexpr uint32_t kOwnsPalette = 1;
inline constexpr uint32_t kScreenPage = 2;
inline constexpr uint32_t kOwnsPixels = 4;

// A drawing surface: a text page of two-byte cells (character, attribute) or pixels.
// The program thread writes it; the frame producer reads the display image without a lock.
struct screen_image {
    void* lock_ref;
    uint64_t lock_id;
    uint8_t valid;           // 1 while the slot holds an image
    uint8_t text;            // 1 text cells, 0 pixels
    uint8_t console;         // always 0 here
    uint16_t width, height;  // columns and rows (text) or pixels
    uint8_t bytes_per_pixel; // 2 text, 1 palette, 4 32-bit
    uint8_t bits_per_pixel;  // 16 text, 1/2/4/8 palette, 32
    uint32_t mask;           // largest colour number
    uint16_t mode;           // 0, 1, 2, 7-13, 256 or 32
    uint32_t fg_color;       // text: 0-31, bit 4 = blink
    uint32_t bg_color;       // text: 0-7
    uint32_t draw_color;
    int32_t font;
    int16_t view_top, view_bottom; // text view rows, 1-based, inclusive
    // The cursor fields and the cells are read by the frame producer while the program
    // thread writes them (see shared_page.h).
    SharedField<int16_t> cursor_col, cursor_row; // 1-based
    SharedField<uint8_t> cursor_visible;
    SharedField<uint8_t> cursor_start, cursor_stop; // scan lines 0-31
    uint8_t* pixels;
    uint32_t flags;
    uint32_t* palette; // 256 colours 0xAARRGGBB; null for 32-bit images
    int32_t transparent_color;
    uint8_t alpha_disabled;
    SharedField<uint8_t> wrap_pending; // 0 none, 1 line end owed, 2 owed after a bare LOCATE
    uint8_t text_draw_mode; // 1 foreground only, 2 background only, 3 both
    graphics_state graphics;
};

// The colour attribute of cells written with the image's current colours.
inline uint8_t text_attribute(const screen_image& image) {
    return static_cast<uint8_t>((image.fg_color & 15) | ((image.bg_color & 7) << 4) |
                                ((image.fg_color & 16) << 3));
}
