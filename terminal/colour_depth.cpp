// Terminal colours: how many the terminal shows, and the SGR parameters for an exact RGB colour.
#include <cstring>

#include "terminal/terminal.h"

namespace {

// The 16 ANSI colours as VGA showed them, in ANSI order (black, red, green, yellow, blue, ...).
constexpr uint32_t kAnsiRgb[16] = {0x000000, 0xAA0000, 0x00AA00, 0xAA5500, 0x0000AA, 0xAA00AA,
                                   0x00AAAA, 0xAAAAAA, 0x555555, 0xFF5555, 0x55FF55, 0xFFFF55,
                                   0x5555FF, 0xFF55FF, 0x55FFFF, 0xFFFFFF};
// The six levels of each axis of xterm's 6 x 6 x 6 colour cube.
constexpr int32_t kCubeLevels[6] = {0, 95, 135, 175, 215, 255};

int32_t red(uint32_t rgb) { return (rgb >> 16) & 255; }
int32_t green(uint32_t rgb) { return (rgb >> 8) & 255; }
int32_t blue(uint32_t rgb) { return rgb & 255; }

// Squared distance, enough for comparing candidates, so no root is taken. The largest value, black
// against white, is 3 * 255 * 255 = 195075 and fits easily.
int32_t distance(uint32_t a, uint32_t b) {
    const int32_t dr = red(a) - red(b), dg = green(a) - green(b), db = blue(a) - blue(b);
    return dr * dr + dg * dg + db * db;
}

// Valid for 16 to 255 only; a lower index would make the cube offset negative. Index 196 gives
// cube 180, so levels 5, 0, 0 and 0xFF0000. From 232 on come the greys, from level 8 up to 238 at
// index 255.
uint32_t rgb_of_256(int32_t index) {
    if (index >= 232) {
        const uint32_t level = static_cast<uint32_t>(8 + (index - 232) * 10);
        return level << 16 | level << 8 | level;
    }
    const int32_t cube = index - 16;
    return uint32_t(kCubeLevels[cube / 36]) << 16 | uint32_t(kCubeLevels[cube / 6 % 6]) << 8 |
           uint32_t(kCubeLevels[cube % 6]);
}

// The strict comparison keeps the lower index on a tie.
int32_t nearest_ansi(uint32_t rgb) {
    int32_t best = 0;
    for (int32_t i = 1; i < 16; ++i) {
        if (distance(rgb, kAnsiRgb[i]) < distance(rgb, kAnsiRgb[best])) best = i;
    }
    return best;
}

}  // namespace

// Either argument may be null. colorterm is tested first and must match exactly, while term needs
// only to contain its text; with neither, 16 colours are assumed.
ColourDepth colour_depth_from(const char* colorterm, const char* term) {
    if (colorterm &&
        (std::strcmp(colorterm, "truecolor") == 0 || std::strcmp(colorterm, "24bit") == 0))
        return ColourDepth::TrueColour;
    if (term && std::strstr(term, "256color")) return ColourDepth::Palette256;
    return ColourDepth::Ansi16;
}

// Entries 0 to 15 are skipped because terminals let users redefine them, so their RGB values can't
// be relied on.
int32_t nearest_256(uint32_t rgb) {
    int32_t best = 16;
    for (int32_t i = 17; i < 256; ++i) {
        if (distance(rgb, rgb_of_256(i)) < distance(rgb, rgb_of_256(best))) best = i;
    }
    return best;
}

// Gives bare parameters without the escape prefix or the final m, so that set_pen can join
// foreground and background in one sequence.
std::string colour_parameters(uint32_t rgb, bool background, ColourDepth depth) {
    const char* lead = background ? "48" : "38";
    switch (depth) {
        case ColourDepth::TrueColour:
            return std::string(lead) + ";2;" + std::to_string(red(rgb)) + ";" +
                   std::to_string(green(rgb)) + ";" + std::to_string(blue(rgb));
        case ColourDepth::Palette256:
            return std::string(lead) + ";5;" + std::to_string(nearest_256(rgb));
        case ColourDepth::Ansi16:
            break;
    }
    const int32_t ansi = nearest_ansi(rgb);
    // The bright colours 8 to 15 have their own codes, 60 above the normal ones. For 0xFF5555 as
    // background, ansi is 9 and the result is 40 + 60 + 1 = 101.
    const int32_t base = (background ? 40 : 30) + (ansi >= 8 ? 60 : 0);
    return std::to_string(base + ansi % 8);
}
