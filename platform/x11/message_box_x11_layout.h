// Text and geometry of the X11 message box, kept apart from Xlib so that it can be tested.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

// Fixed measures of the dialog, in pixels.
inline constexpr int kBoxPaddingPx = 16;         // around the text and below the buttons
inline constexpr int kBoxMinWidthPx = 240;       // a one-word message still gets a real box
inline constexpr int kButtonMinWidthPx = 80;     // "OK", "Yes" and "No" all get this width
inline constexpr int kButtonLabelMarginPx = 12;  // each side of a wider label
inline constexpr int kButtonGapPx = 12;          // between neighbouring buttons
inline constexpr int kTextColumnsMax = 72;       // lines wrap at this many average glyphs

// Code points of UTF-8 text. A byte that does not start a valid sequence stands for itself
// (as Latin-1), so any bytes decode and nothing is lost.
std::u32string decode_utf8(std::string_view text);
// UTF-8 of code points; values that are not Unicode scalars become U+FFFD.
std::string encode_utf8(std::u32string_view text);
// Latin-1 bytes for the STRING-typed WM_NAME; code points above U+00FF become "?".
std::string encode_latin1(std::u32string_view text);

// Pixels that a code point advances in the dialog's font.
using GlyphWidth = std::function<int(char32_t)>;
// Pixels that a run of text advances: the sum of its glyphs.
int text_width(std::u32string_view text, const GlyphWidth& glyph_width);

// Splits text at "\n" and wraps each line at spaces to fit max_width_px; a word wider than a
// line is broken between glyphs, and every line keeps at least one glyph. Other control
// characters show as spaces, "\r" is dropped.
std::vector<std::u32string> wrap_message_lines(std::u32string_view text, int max_width_px,
                                               const GlyphWidth& glyph_width);

struct BoxRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool contains(int px, int py) const {
        return px >= x && px < x + width && py >= y && py < y + height;
    }
};

struct MessageBoxButton {
    std::u32string label;
    MessageBoxAnswer answer;
    BoxRect rect;
};

struct FontMetrics {
    int ascent_px = 0, descent_px = 0;
};

struct MessageBoxLayout {
    std::vector<std::u32string> lines;  // the text as it is drawn
    int width_px = 0, height_px = 0;
    int text_x_px = 0;
    int first_baseline_px = 0;
    int line_height_px = 0;
    std::vector<MessageBoxButton> buttons;  // left to right; the first is the default
};

// The dialog for the text on a screen of the given size: wrapped lines (cut with "..." when
// they would not fit the screen), the window size and the buttons centred along the bottom.
MessageBoxLayout layout_message_box(std::u32string_view text, MessageBoxButtons buttons,
                                    FontMetrics font, const GlyphWidth& glyph_width,
                                    int screen_width_px, int screen_height_px);

// Index of the button under a point of the dialog, -1 for none.
int button_at(const MessageBoxLayout& layout, int x, int y);
