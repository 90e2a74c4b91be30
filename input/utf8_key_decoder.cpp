// Utf8KeyDecoder: UTF-8 text as code page 437 keys.
#include "input/utf8_key_decoder.h"

#include <cstdint>

#include "display/fonts.h"

namespace {

constexpr char kEnter = 13;
constexpr char kBackspace = 8;
// A bell typed pauses the program a quarter of a second (INPUT rings it): in a script or a
// stream of garbage it would stall the program for hours, so it types nothing.
constexpr char kBell = 7;

// The code page 437 byte of a character above ASCII, 0 for none. Only the upper half counts:
// the glyphs of the control codes (such as the note of 13) would type Enter or Escape.
uint8_t upper_half_code(uint32_t code_point) {
    for (int code = 0x80; code < 0x100; ++code) {
        if (codepage_table[code] == code_point) return static_cast<uint8_t>(code);
    }
    return 0;
}

}  // namespace

size_t Utf8KeyDecoder::feed(std::string_view bytes, std::string& keys) {
    size_t refused = 0;
    for (const char c : bytes) {
        const uint8_t b = static_cast<uint8_t>(c);
        if (continuations_ > 0) {
            if ((b & 0xC0) == 0x80) {
                code_point_ = code_point_ << 6 | (b & 0x3F);
                if (--continuations_ > 0) continue;
                const bool valid = code_point_ >= smallest_ && code_point_ <= 0x10FFFF &&
                                   (code_point_ < 0xD800 || code_point_ > 0xDFFF);
                const uint8_t code = valid ? upper_half_code(code_point_) : 0;
                if (code) {
                    keys += static_cast<char>(code);
                } else {
                    ++refused;
                }
                continue;
            }
            // The sequence broke off: it is refused and this byte starts afresh.
            continuations_ = 0;
            ++refused;
        }
        const bool was_cr = after_cr_;
        after_cr_ = b == '\r';
        if (b < 0x80) {
            if (b == '\r' || (b == '\n' && !was_cr)) {
                keys += kEnter;
            } else if (b == 0x7F) {
                keys += kBackspace;
            } else if (b != 0 && b != '\n' && c != kBell) {
                keys += c;
            }
        } else if (b >= 0xC2 && b <= 0xF4) {
            continuations_ = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : 1;
            smallest_ = continuations_ == 3 ? 0x10000 : continuations_ == 2 ? 0x800 : 0x80;
            code_point_ = b & (0x3F >> continuations_);
        } else {
            ++refused;  // a continuation without a lead, or a lead no character starts with
        }
    }
    return refused;
}

size_t Utf8KeyDecoder::finish() {
    const size_t refused = continuations_ > 0 ? 1 : 0;
    continuations_ = 0;
    after_cr_ = false;
    return refused;
}
