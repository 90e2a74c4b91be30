// Built-in font metrics and the glyph lookup for font numbers 8, 9 and 14-17.
#include "display/fonts.h"

#include "display/private/font_tables.h"

int32_t font_width[kFontCount];
int32_t font_height[kFontCount];
int32_t font_flags[kFontCount];

namespace {

constexpr int32_t kMonospace = 16;  // the "MONOSPACE" option bit of loaded fonts

struct BuiltInFont {
    int32_t number, width, height;
};
// Fonts 9, 15 and 17 are 8, 14 and 16 with every pixel drawn twice across.
constexpr BuiltInFont kBuiltInFonts[] = {
    {8, 8, 8}, {9, 16, 8}, {14, 8, 14}, {15, 16, 14}, {16, 8, 16}, {17, 16, 16},
};

// The blank 8x16 glyph of code 0: what an unknown font shows, with no rows at all.
constexpr glyph_info kNoGlyph = {font_8x16, 0, 0, false};

}  // namespace

void fonts_init_metrics() {
    for (int i = 0; i < kFontCount; ++i) font_width[i] = font_height[i] = font_flags[i] = 0;
    for (const BuiltInFont& font : kBuiltInFonts) {
        font_width[font.number] = font.width;
        font_height[font.number] = font.height;
        font_flags[font.number] = kMonospace;
    }
}

glyph_info glyph_lookup(int32_t font, uint8_t code) {
    switch (font) {
        case 8:
            return {font_8x8 + code * 64, 8, 8, false};
        case 9:
            return {font_8x8 + code * 64, 8, 16, true};
        // Font 14 is the 8x16 glyph without its first and last rows.
        case 14:
            return {font_8x16 + code * 128 + 8, 14, 8, false};
        case 15:
            return {font_8x16 + code * 128 + 8, 14, 16, true};
        case 16:
            return {font_8x16 + code * 128, 16, 8, false};
        case 17:
            return {font_8x16 + code * 128, 16, 16, true};
        default:
            return kNoGlyph;
    }
}

void fonts_and_palettes_init() {
    fonts_init_metrics();
    palettes_init();
    codepage_init();
    blink_enabled.store(true, std::memory_order_relaxed);
}
