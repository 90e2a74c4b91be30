// The picture the renderer demo shows and the window tests compare against, pixel for pixel.
#pragma once

#include <cstdint>

// Every pixel of a 640 x 400 frame has its own colour, so a shifted, scaled or mirrored picture
// cannot pass for the original; variant 0 or 1 tells two frames of the same size apart.
inline uint32_t test_pattern(int32_t x, int32_t y, int32_t variant) {
    const uint32_t blue = 0x80u | static_cast<uint32_t>(x >> 8) << 4 |
                          static_cast<uint32_t>(y >> 8) << 2 | static_cast<uint32_t>(variant);
    return 0xFF000000u | static_cast<uint32_t>(x & 255) << 16 |
           static_cast<uint32_t>(y & 255) << 8 | blue;
}
