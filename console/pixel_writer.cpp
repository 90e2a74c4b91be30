// Clipped pixel writes and box fills on graphics images (the parts of the graphics layer that
// text output, CLS and the function-key line need).
#include "console/private/pixel_writer.h"

#include <algorithm>
#include <cstring>

namespace {

bool inside_view(const screen_image& image, int32_t x, int32_t y) {
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) return false;
    const graphics_state& g = image.graphics;
    // The viewport corners are inclusive pixel positions in the image, so a viewport of one pixel
    // has equal corners. With view_kind 0 they are not looked at.
    if (g.view_kind == 0) return true;
    return x >= g.viewport_x1 && x <= g.viewport_x2 && y >= g.viewport_y1 && y <= g.viewport_y2;
}

// Source-over blending of 0xAARRGGBB colours.
uint32_t blend(uint32_t below, uint32_t above) {
    uint32_t alpha = above >> 24;
    if (alpha == 255) return above;
    if (alpha == 0) return below;
    // Alpha 128 over an opaque pixel gives 128 + 255 * 127 / 255 = 255, so drawing on an opaque
    // image keeps it opaque.
    uint32_t result = (alpha + ((below >> 24) * (255 - alpha)) / 255) << 24;
    for (int shift = 0; shift < 24; shift += 8) {
        uint32_t a = (above >> shift) & 255, b = (below >> shift) & 255;
        result |= ((a * alpha + b * (255 - alpha)) / 255) << shift;
    }
    return result;
}

uint8_t* pixel_address(screen_image* image, int32_t x, int32_t y) {
    // Callers clip first, because a negative coordinate would turn into a huge unsigned index
    // here.
    size_t index = static_cast<size_t>(y) * image->width + static_cast<size_t>(x);
    return image->pixels + index * image->bytes_per_pixel;
}

}  // namespace

void put_pixel(screen_image* image, int32_t x, int32_t y, uint32_t colour) {
    if (image->text || !image->pixels || !inside_view(*image, x, y)) return;
    uint8_t* pixel = pixel_address(image, x, y);
    // Palette colours wrap to the image's range: with mask 15, colour 18 is stored as 2.
    if (image->bytes_per_pixel == 1) {
        *pixel = static_cast<uint8_t>(colour & image->mask);
        return;
    }
    uint32_t below;
    std::memcpy(&below, pixel, 4);
    uint32_t result = image->alpha_disabled ? colour : blend(below, colour);
    std::memcpy(pixel, &result, 4);
}

void fill_box(screen_image* image, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
              uint32_t colour) {
    if (image->text || !image->pixels) return;
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, image->width - 1);
    y2 = std::min(y2, image->height - 1);
    // Clipping leaves a box wholly outside the image reversed: x 330 to 340 on a 320-wide image
    // becomes 330 to 319. It must stop here, since run is unsigned and would wrap to a huge count.
    if (x1 > x2 || y1 > y2) return;
    size_t run = static_cast<size_t>(x2 - x1 + 1);
    for (int32_t y = y1; y <= y2; ++y) {
        uint8_t* row = pixel_address(image, x1, y);
        if (image->bytes_per_pixel == 1) {
            std::memset(row, static_cast<uint8_t>(colour), run);
            continue;
        }
        for (size_t i = 0; i < run; ++i) std::memcpy(row + i * 4, &colour, 4);
    }
}
