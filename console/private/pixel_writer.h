// The small pixel layer the console needs on graphics images: clipped pixels and box fills.
#pragma once

#include <cstdint>

#include "console/screen.h"

// Writes one pixel, clipped to the image and to its viewport when one is set; 32-bit images
// blend unless alpha_disabled is set.
void put_pixel(screen_image* image, int32_t x, int32_t y, uint32_t colour);
// Fills the box (x1, y1)-(x2, y2), inclusive and clipped to the image, without blending.
void fill_box(screen_image* image, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour);
