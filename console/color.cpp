// COLOR: foreground and background by the limits and meanings of each screen mode.
#include <cstdint>

#include "console/console.h"
#include "console/private/error_numbers.h"
#include "display/fonts.h"
#include "display/frame_control.h"
#include "errors/errors.h"

namespace {

constexpr uint32_t kAny = UINT32_MAX;

struct ColorLimits {
    int32_t mode;
    uint32_t foreground_max, background_max;
    bool takes_border;
};
// The largest colour numbers each mode's COLOR accepts; only text mode takes (and ignores) a
// border.
constexpr ColorLimits kLimits[] = {
    {0, 31, 15, true},   {1, 15, kAny, false},  {2, 1, 15, false},      {7, 15, 15, false},
    {8, 15, 15, false},  {9, 15, 63, false},    {10, 3, 8, false},      {11, 1, 1, false},
    {12, 15, 15, false}, {13, 255, 255, false}, {256, 255, 255, false}, {32, kAny, kAny, false},
};

const ColorLimits* limits_of(int32_t mode) {
    for (const ColorLimits& limits : kLimits)
        if (limits.mode == mode) return &limits;
    return nullptr;
}

void set_foreground(screen_image* image, uint32_t fg) {
    if (image->mode == 1) {
        if (image->palette) image->palette[0] = default_palette[fg];
        return;
    }
    image->fg_color = image->draw_color = fg;
}

// The CGA palettes of mode 1: odd picks cyan, magenta, white; even green, red, brown.
void set_cga_palette(screen_image* image, uint32_t bg) {
    static constexpr uint8_t kOdd[] = {3, 5, 7}, kEven[] = {2, 4, 6};
    const uint8_t* entries = (bg & 1) ? kOdd : kEven;
    for (int i = 0; i < 3; ++i) image->palette[i + 1] = default_palette[entries[i]];
}

void set_background(screen_image* image, uint32_t bg) {
    uint32_t* palette = image->palette;
    switch (image->mode) {
        case 0:
            image->bg_color = bg & 7;
            return;
        case 1:
            if (palette) set_cga_palette(image, bg);
            return;
        case 2:
        case 7:
        case 8:
            if (palette) palette[0] = default_palette[bg];
            return;
        case 9:
            if (palette) palette[0] = ega_palette[bg];
            return;
        case 10:
            if (palette) palette[4] = bg;
            return;  // a pseudo-colour number
        default:
            image->bg_color = bg;
            return;
    }
}

}  // namespace

// COLOR: foreground, background and border (passed bits 1, 2 and 4).
void set_colors(uint32_t fg, uint32_t bg, uint32_t border, int32_t passed) {
    const PageChangeNote page_change;
    (void)border;  // no mode shows a border colour
    screen_image* image = destination_image;
    if (pending_error || !image || !(passed & 7)) return;
    const ColorLimits* limits = limits_of(image->mode);
    bool bad = !limits || ((passed & 1) && fg > limits->foreground_max) ||
               ((passed & 2) && bg > limits->background_max) ||
               ((passed & 4) && !limits->takes_border);
    if (bad) {
        runtime_error(kIllegalFunctionCall);
        return;
    }
    if (passed & 1) set_foreground(image, fg);
    if (passed & 2) set_background(image, bg);
}
