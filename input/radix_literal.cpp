// check_radix_literal: complete or partial &H and &O literals as INPUT accepts them.
#include "input/input.h"

namespace {

// The digit's value in the radix, or -1.
int32_t digit_value(char c, uint32_t radix) {
    int32_t v = -1;
    if (c >= '0' && c <= '9') v = c - '0';
    if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
    if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
    return v >= 0 && static_cast<uint32_t>(v) < radix ? v : -1;
}

int32_t radix_kind(char c) {
    if (c == 'H' || c == 'h') return 1;
    if (c == 'O' || c == 'o') return 2;
    return 0;
}

}  // namespace

// 64 bits take 16 hexadecimal or 22 octal digits; 22 octal digits fit only below 2^64 when the
// first is 0 or 1.
int32_t check_radix_literal(std::string_view text, uint64_t* value) {
    *value = 0;
    if (text.empty() || text[0] != '&') return 0;
    if (text.size() == 1) return 1;
    const int32_t kind = radix_kind(text[1]);
    if (kind == 0) return 0;
    const std::string_view digits = text.substr(2);
    const uint32_t radix = kind == 1 ? 16 : 8;
    if (digits.size() > (kind == 1 ? 16u : 22u)) return 0;
    if (kind == 2 && digits.size() == 22 && digits[0] != '0' && digits[0] != '1') return 0;
    uint64_t result = 0;
    for (char c : digits) {
        const int32_t digit = digit_value(c, radix);
        if (digit < 0) return 0;
        result = result * radix + static_cast<uint64_t>(digit);
    }
    *value = result;
    return kind;
}
