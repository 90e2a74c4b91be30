// Text decoding, line wrapping and button geometry of the X11 message box.
#include "platform/x11/message_box_x11_layout.h"

#include <algorithm>

namespace {

bool is_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Length of the valid UTF-8 sequence at the start of text (0 when there is none), with the
// ranges of RFC 3629 so that overlong forms and surrogates are rejected.
size_t utf8_sequence_length(std::string_view text, char32_t* code_point) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
    if (lead < 0x80) {
        *code_point = lead;
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) length = 2;
    if (lead >= 0xE0 && lead <= 0xEF) length = 3;
    if (lead >= 0xF0 && lead <= 0xF4) length = 4;
    if (length == 0 || text.size() < length) return 0;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
    if (byte(1) < low || byte(1) > high) return 0;
    char32_t value = lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
        if (!is_continuation(byte(i))) return 0;
        value = (value << 6) | (byte(i) & 0x3F);
    }
    *code_point = value;
    return length;
}

bool is_scalar(char32_t c) { return c < 0xD800 || (c > 0xDFFF && c <= 0x10FFFF); }

// Greedy wrapping of one paragraph; remembers the last space so that a line overflowing in
// the middle of a word breaks before that word.
class LineWrapper {
  public:
    LineWrapper(int max_width_px, const GlyphWidth& glyph_width, std::vector<std::u32string>* lines)
        : max_width_px_(max_width_px), glyph_width_(glyph_width), lines_(lines) {}

    void add(char32_t c) {
        const int width = glyph_width_(c);
        if (c == U' ') {
            if (line_.empty() && continuation_) return;  // no leading space after a wrap
            if (width_px_ + width > max_width_px_) {
                break_line(true);
                return;
            }
            last_space_ = line_.size();
        } else if (!line_.empty() && width_px_ + width > max_width_px_) {
            break_line(false);
        }
        line_ += c;
        width_px_ += width;
    }

    void finish() { push(line_); }

  private:
    // Ends the line at its last space (the word after it moves on), or at the glyph that
    // overflows when the line holds a single word; at_space: the overflowing glyph is a space.
    void break_line(bool at_space) {
        std::u32string rest;
        if (!at_space && last_space_ != std::u32string::npos) {
            rest = line_.substr(last_space_ + 1);
            line_.resize(last_space_);
        }
        push(line_);
        line_ = rest;
        width_px_ = 0;
        for (char32_t c : line_) width_px_ += glyph_width_(c);
        last_space_ = std::u32string::npos;
        continuation_ = true;
    }

    void push(std::u32string line) {
        while (!line.empty() && line.back() == U' ') line.pop_back();
        lines_->push_back(std::move(line));
    }

    int max_width_px_;
    const GlyphWidth& glyph_width_;
    std::vector<std::u32string>* lines_;
    std::u32string line_;
    int width_px_ = 0;
    size_t last_space_ = std::u32string::npos;
    bool continuation_ = false;
};

std::vector<MessageBoxButton> button_set(MessageBoxButtons buttons) {
    if (buttons == MessageBoxButtons::YesNo) {
        return {{U"Yes", MessageBoxAnswer::Yes, {}}, {U"No", MessageBoxAnswer::No, {}}};
    }
    return {{U"OK", MessageBoxAnswer::Ok, {}}};
}

// Sizes the buttons to their labels and places them side by side, centred, at the bottom.
int place_buttons(MessageBoxLayout* layout, FontMetrics font, const GlyphWidth& glyph_width) {
    const int height = font.ascent_px + font.descent_px + 12;
    int total = -kButtonGapPx;
    for (MessageBoxButton& button : layout->buttons) {
        const int label = text_width(button.label, glyph_width) + 2 * kButtonLabelMarginPx;
        button.rect.width = std::max(kButtonMinWidthPx, label);
        button.rect.height = height;
        total += button.rect.width + kButtonGapPx;
    }
    return total;
}

void centre_buttons(MessageBoxLayout* layout, int buttons_width_px) {
    int x = (layout->width_px - buttons_width_px) / 2;
    for (MessageBoxButton& button : layout->buttons) {
        button.rect.x = x;
        button.rect.y = layout->height_px - kBoxPaddingPx - button.rect.height;
        x += button.rect.width + kButtonGapPx;
    }
}

// Keeps as many lines as the screen has room for; the last one kept then ends in "...".
void cut_lines(std::vector<std::u32string>* lines, int max_lines) {
    if (static_cast<int>(lines->size()) <= max_lines) return;
    lines->resize(static_cast<size_t>(std::max(1, max_lines)));
    lines->back() += U"...";
}

}  // namespace

std::u32string decode_utf8(std::string_view text) {
    std::u32string result;
    result.reserve(text.size());
    while (!text.empty()) {
        char32_t c = 0;
        size_t length = utf8_sequence_length(text, &c);
        if (length == 0) {
            c = static_cast<unsigned char>(text[0]);
            length = 1;
        }
        result += c;
        text.remove_prefix(length);
    }
    return result;
}

std::string encode_utf8(std::u32string_view text) {
    std::string result;
    result.reserve(text.size());
    for (char32_t c : text) {
        if (!is_scalar(c)) c = 0xFFFD;
        if (c < 0x80) {
            result += static_cast<char>(c);
        } else if (c < 0x800) {
            result += static_cast<char>(0xC0 | (c >> 6));
            result += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            result += static_cast<char>(0xE0 | (c >> 12));
            result += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            result += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            result += static_cast<char>(0xF0 | (c >> 18));
            result += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            result += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            result += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return result;
}

std::string encode_latin1(std::u32string_view text) {
    std::string result;
    result.reserve(text.size());
    for (char32_t c : text) result += static_cast<char>(c <= 0xFF ? c : U'?');
    return result;
}

int text_width(std::u32string_view text, const GlyphWidth& glyph_width) {
    int width = 0;
    for (char32_t c : text) width += glyph_width(c);
    return width;
}

std::vector<std::u32string> wrap_message_lines(std::u32string_view text, int max_width_px,
                                               const GlyphWidth& glyph_width) {
    std::vector<std::u32string> lines;
    for (;;) {
        const size_t end = text.find(U'\n');
        LineWrapper wrapper(max_width_px, glyph_width, &lines);
        for (char32_t c : text.substr(0, end)) {
            if (c != U'\r') wrapper.add(c < 0x20 || c == 0x7F ? U' ' : c);
        }
        wrapper.finish();
        if (end == std::u32string_view::npos) return lines;
        text.remove_prefix(end + 1);
    }
}

MessageBoxLayout layout_message_box(std::u32string_view text, MessageBoxButtons buttons,
                                    FontMetrics font, const GlyphWidth& glyph_width,
                                    int screen_width_px, int screen_height_px) {
    MessageBoxLayout layout;
    layout.line_height_px = font.ascent_px + font.descent_px + 2;
    layout.buttons = button_set(buttons);
    const int buttons_width = place_buttons(&layout, font, glyph_width);
    const int button_height = layout.buttons.front().rect.height;

    const int screen_text_width = screen_width_px - 4 * kBoxPaddingPx;
    const int max_text_width =
        std::max(1, std::min(kTextColumnsMax * glyph_width(U'0'), screen_text_width));
    layout.lines = wrap_message_lines(text, max_text_width, glyph_width);
    const int room = screen_height_px - 5 * kBoxPaddingPx - button_height;
    cut_lines(&layout.lines, room / std::max(1, layout.line_height_px));

    int text_width_px = 0;
    for (const auto& line : layout.lines) {
        text_width_px = std::max(text_width_px, text_width(line, glyph_width));
    }
    layout.width_px = std::max({kBoxMinWidthPx, text_width_px, buttons_width}) + 2 * kBoxPaddingPx;
    layout.height_px = kBoxPaddingPx +
                       static_cast<int>(layout.lines.size()) * layout.line_height_px +
                       kBoxPaddingPx + button_height + kBoxPaddingPx;
    layout.text_x_px = kBoxPaddingPx;
    layout.first_baseline_px = kBoxPaddingPx + font.ascent_px;
    centre_buttons(&layout, buttons_width);
    return layout;
}

int button_at(const MessageBoxLayout& layout, int x, int y) {
    for (size_t i = 0; i < layout.buttons.size(); ++i) {
        if (layout.buttons[i].rect.contains(x, y)) return static_cast<int>(i);
    }
    return -1;
}
