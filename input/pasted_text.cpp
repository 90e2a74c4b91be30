// Pasted text to key characters, one UTF-8 character at a time.
#include "input/pasted_text.h"

#include <cstdint>

#include "display/fonts.h"

namespace {

// The code point at text[at], and its length in bytes; 0xFFFD for a broken sequence.
char32_t decode_one(std::string_view text, size_t at, size_t* length) {
    const auto lead = static_cast<uint8_t>(text[at]);
    const size_t need = lead < 0x80 ? 1 : lead >= 0xF0 && lead < 0xF8 ? 4 : lead >= 0xE0 ? 3
                        : lead >= 0xC2                              ? 2
                                                                    : 0;
    *length = 1;
    if (need == 0) return 0xFFFD;
    if (need == 1) return lead;
    char32_t c = lead & (0x7F >> need);
    for (size_t k = 1; k < need; ++k) {
        if (at + k >= text.size() || (static_cast<uint8_t>(text[at + k]) & 0xC0) != 0x80) {
            *length = k;
            return 0xFFFD;
        }
        c = c << 6 | (static_cast<uint8_t>(text[at + k]) & 0x3F);
    }
    *length = need;
    return c;
}

}  // namespace

std::string keys_of_pasted_text(std::string_view utf8) {
    std::string keys;
    keys.reserve(utf8.size());
    for (size_t at = 0; at < utf8.size();) {
        size_t length = 1;
        const char32_t c = decode_one(utf8, at, &length);
        at += length;
        if (c == '\r') {
            if (at < utf8.size() && utf8[at] == '\n') ++at;
            keys += '\r';
        } else if (c == '\n') {
            keys += '\r';
        } else if (c == 0x7F) {
            keys += '\b';
        } else if (c < 0x80) {
            if (c != 0 && c != '\a') keys += static_cast<char>(c);
        } else if (const int32_t byte = codepage_byte_of(c); byte >= 0) {
            keys += static_cast<char>(byte);
        }
    }
    return keys;
}
