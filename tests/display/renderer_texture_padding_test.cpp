// Padding pixels to power-of-two textures for GLs that refuse other sizes.
#include <gtest/gtest.h>

#include <vector>

#include "display/private/texture.h"

namespace {

// Checks the two steps of fitting a picture into a power-of-two texture: next_power_of_two picks
// each dimension and pad_pixels copies the picture into the larger buffer. Test pictures have no
// zero pixel, so a zero in the result marks padding that was left empty.
TEST(RendererTexturePadding, NextPowerOfTwo) {
    struct Case {
        int32_t n, want;
    };
    const Case cases[] = {{1, 1}, {2, 2}, {3, 4}, {400, 512}, {640, 1024}, {1024, 1024}, {1025, 2048}};
    for (const Case& c : cases) EXPECT_EQ(next_power_of_two(c.n), c.want) << "n = " << c.n;
}

// A w x h picture whose pixel (x, y) is 0x100 * y + x + 1, so no pixel is 0.
std::vector<uint32_t> numbered(int32_t w, int32_t h) {
    // Widening w first makes the product a size_t rather than an int32_t.
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * h);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) pixels[static_cast<size_t>(y) * w + x] = 0x100u * y + x + 1;
    return pixels;
}

TEST(RendererTexturePadding, RepeatsTheLastColumnAndRowOnce) {
    struct Case {
        const char* name;
        int32_t w, h, pw, ph;
    };
    const Case cases[] = {
        {"both dimensions grow", 3, 3, 4, 4},
        {"640x400 text frame", 640, 400, 1024, 512},
        {"only the width grows", 3, 4, 4, 4},
        {"only the height grows", 4, 3, 4, 4},
        {"nothing grows", 4, 4, 4, 4},
        {"one pixel", 1, 1, 2, 2},
    };
    for (const Case& c : cases) {
        const std::vector<uint32_t> source = numbered(c.w, c.h);
        const auto padded = pad_pixels(source.data(), c.w, c.h, c.pw, c.ph);
        ASSERT_NE(padded, nullptr) << c.name;
        // Rows of the padded buffer are pw pixels apart, not w as in the source.
        auto at = [&](int32_t x, int32_t y) { return padded[static_cast<size_t>(y) * c.pw + x]; };
        for (int32_t y = 0; y < c.ph; ++y) {
            for (int32_t x = 0; x < c.pw; ++x) {
                uint32_t want = 0;
                // A repeat exists only where the dimension grew, and it is one pixel wide: at 640
                // to 1024, column 640 copies column 639 and columns from 641 on stay 0.
                const bool column_repeat = x == c.w && c.pw > c.w;
                const bool row_repeat = y == c.h && c.ph > c.h;
                // Inside the picture the pixel is unchanged. Growing 3 x 3 to 4 x 4, the corner
                // (3, 3) takes the last source pixel (2, 2), 0x203.
                if (x < c.w && y < c.h) want = source[static_cast<size_t>(y) * c.w + x];
                else if (column_repeat && y < c.h) want = source[static_cast<size_t>(y) * c.w + c.w - 1];
                else if (row_repeat && (x < c.w || column_repeat))
                    want = source[static_cast<size_t>(c.h - 1) * c.w + (x < c.w ? x : c.w - 1)];
                ASSERT_EQ(at(x, y), want) << c.name << " at " << x << ", " << y;
            }
        }
    }
}

TEST(RendererTexturePadding, RefusesSizesThatCannotHoldThePicture) {
    const std::vector<uint32_t> source = numbered(4, 4);
    EXPECT_EQ(pad_pixels(source.data(), 4, 4, 2, 4), nullptr);
    // The texture is large enough here; the empty picture itself is the reason for refusal.
    EXPECT_EQ(pad_pixels(source.data(), 0, 4, 4, 4), nullptr);
}

}  // namespace
