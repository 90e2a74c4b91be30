// The master palettes (VGA 256 colours, EGA 64), the mode-10 pseudo-colours and reset_palette.
#include <algorithm>

#include "console/screen.h"
#include "display/fonts.h"
#include "display/private/font_tables.h"

uint32_t default_palette[256];
uint32_t ega_palette[64];
uint32_t mono_pseudo_colours[2][9];

namespace {

constexpr uint32_t kOpaque = 0xFF000000;

constexpr uint32_t rgb(uint32_t red, uint32_t green, uint32_t blue) {
    return red << 16 | green << 8 | blue;
}

// The sixteen colours of the PC text modes; 6 is brown (the CGA monitor's hue fix), not AAAA00.
constexpr uint32_t kTextColours[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// The VGA DAC's default grey ramp (entries 16-31): its 6-bit levels widened as v * 255 / 63.
constexpr uint8_t kGreyRamp[16] = {
    0x00, 0x14, 0x20, 0x2D, 0x39, 0x45, 0x51, 0x61, 0x71, 0x82, 0x92, 0xA2, 0xB6, 0xCA, 0xE3, 0xFF,
};

// Entries 32-247: nine blocks of 24 colours round the colour wheel, five levels per block
// (bright, pale, paler; then the same three at dark and darkest intensity).
constexpr uint8_t kWheelLevels[9][5] = {
    {0x00, 0x41, 0x7D, 0xBE, 0xFF}, {0x7D, 0x9E, 0xBE, 0xDF, 0xFF}, {0xB6, 0xC6, 0xDB, 0xEB, 0xFF},
    {0x00, 0x1C, 0x39, 0x55, 0x71}, {0x39, 0x45, 0x55, 0x61, 0x71}, {0x51, 0x59, 0x61, 0x69, 0x71},
    {0x00, 0x10, 0x20, 0x31, 0x41}, {0x20, 0x28, 0x31, 0x39, 0x41}, {0x2D, 0x31, 0x35, 0x3D, 0x41},
};

// Entry j (0-23) of a block walks blue, magenta, red, yellow, green, cyan and back to blue.
constexpr uint32_t wheel_colour(const uint8_t (&l)[5], int j) {
    if (j < 4) return rgb(l[j], l[0], l[4]);
    if (j < 8) return rgb(l[4], l[0], l[8 - j]);
    if (j < 12) return rgb(l[4], l[j - 8], l[0]);
    if (j < 16) return rgb(l[16 - j], l[4], l[0]);
    if (j < 20) return rgb(l[0], l[4], l[j - 16]);
    return rgb(l[0], l[24 - j], l[4]);
}

// An EGA colour number is two bits per channel: b0-b2 the 0xAA parts of blue, green, red,
// b3-b5 the 0x55 parts.
constexpr uint32_t ega_colour(int i) {
    auto level = [i](int high, int low) {
        return 0xAAu * (i >> high & 1) + 0x55u * (i >> low & 1);
    };
    return rgb(level(2, 5), level(1, 4), level(0, 3));
}

// Mode 10 pseudo-colour levels; alpha 0 like the two colours of modes 2 and 11.
constexpr uint32_t kMonoLevels[3] = {0x000000, 0x808080, 0xFFFFFF};

// Mode 1's CGA palette: black, cyan, magenta, light grey.
constexpr uint8_t kMode1Colours[4] = {0, 3, 5, 7};
// EGA colours of a fresh mode-9 page: the text colours with brown (20) and the bright row.
constexpr uint8_t kMode9Colours[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
// Mode 10 attributes 0-3 show pseudo-colours off, on, high/off blinking, high.
constexpr uint32_t kMode10PseudoColours[4] = {0, 4, 6, 8};

void fill_default_palette() {
    for (int i = 0; i < 16; ++i) default_palette[i] = kTextColours[i];
    for (int i = 0; i < 16; ++i) {
        default_palette[16 + i] = rgb(kGreyRamp[i], kGreyRamp[i], kGreyRamp[i]);
    }
    for (int block = 0; block < 9; ++block) {
        uint32_t* entries = default_palette + 32 + block * 24;
        for (int j = 0; j < 24; ++j) entries[j] = wheel_colour(kWheelLevels[block], j);
    }
    for (int i = 248; i < 256; ++i) default_palette[i] = 0;
}

}  // namespace

void palettes_init() {
    fill_default_palette();
    for (uint32_t& colour : default_palette) colour |= kOpaque;
    for (int i = 0; i < 64; ++i) ega_palette[i] = ega_colour(i) | kOpaque;
    for (int k = 0; k < 9; ++k) {
        mono_pseudo_colours[0][k] = kMonoLevels[k / 3];
        mono_pseudo_colours[1][k] = kMonoLevels[k % 3];
    }
}

// PALETTE without arguments, and every new image with a palette: the mode's default colours.
void reset_palette(screen_image* image) {
    if (!image || !image->palette || image->bytes_per_pixel == 4) return;
    uint32_t* palette = image->palette;
    switch (image->mode) {
        case 1:
            for (int i = 0; i < 4; ++i) palette[i] = default_palette[kMode1Colours[i]];
            return;
        case 2:
        case 11:
            palette[0] = 0x00000000;
            palette[1] = 0x00FFFFFF;
            return;
        case 9:
            for (int i = 0; i < 16; ++i) palette[i] = ega_palette[kMode9Colours[i]];
            return;
        case 10:
            std::copy_n(kMode10PseudoColours, 4, palette + 4);
            return;
        case 13:
        case 256:
            std::copy_n(default_palette, 256, palette);
            return;
        default:
            std::copy_n(default_palette, 16, palette);
            return;
    }
}
