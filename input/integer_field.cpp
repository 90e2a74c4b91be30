// INPUT's integer fields: decimal numbers within the target's range and radix literals.
#include <charconv>
#include <cstring>

#include "input/input.h"
#include "input/private/line_check.h"

namespace {

constexpr std::string_view kInt64Max = "9223372036854775807";
constexpr std::string_view kInt64MinMagnitude = "9223372036854775808";
constexpr std::string_view kUint64Max = "18446744073709551615";

// Little-endian: the low size / 8 bytes are the value's low bits.
void set_bits(FieldValue* value, uint64_t bits, int32_t size_bits) {
    std::memcpy(value->bytes, &bits, sizeof bits);
    value->size = size_bits / 8;
}

bool all_digits(std::string_view text) {
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// Digit strings without leading zeros: fewer digits, or as many and not above the limit.
bool not_above(std::string_view digits, std::string_view limit) {
    if (digits.size() != limit.size()) return digits.size() < limit.size();
    return digits <= limit;
}

uint64_t unsigned_value(std::string_view digits) {
    uint64_t result = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), result);
    return result;
}

// 64-bit targets compare the digits with the type's extreme, as magnitude may have overflowed;
// narrower ones compare magnitude.
bool decimal_magnitude_fits(std::string_view digits, uint64_t magnitude, const TargetSpec& spec,
                            bool negative) {
    if (spec.size_bits == 64) {
        return not_above(digits, spec.is_unsigned ? kUint64Max
                                 : negative       ? kInt64MinMagnitude
                                                  : kInt64Max);
    }
    if (digits.size() > 10) return false;
    const int32_t value_bits = spec.is_unsigned ? spec.size_bits : spec.size_bits - 1;
    const uint64_t largest = (uint64_t{1} << value_bits) - 1 + (negative ? 1 : 0);
    return magnitude <= largest;
}

bool decimal_field(std::string_view text, const TargetSpec& spec, FieldValue* value) {
    const bool negative = !spec.is_unsigned && !text.empty() && text[0] == '-';
    const std::string_view digits = text.substr(negative ? 1 : 0);
    if (digits.empty()) {
        set_bits(value, 0, spec.size_bits);
        return true;
    }
    if (!all_digits(digits) || (digits[0] == '0' && text != "0")) return false;
    const uint64_t magnitude = unsigned_value(digits);
    if (!decimal_magnitude_fits(digits, magnitude, spec, negative)) return false;
    set_bits(value, negative ? 0 - magnitude : magnitude, spec.size_bits);
    return true;
}

// Up to 32 bits: the value and the length must fit the type's largest literal (&HFFFF, &O177777).
bool radix_field(std::string_view text, int32_t kind, uint64_t literal, const TargetSpec& spec,
                 FieldValue* value) {
    if (spec.size_bits < 64) {
        const uint64_t largest = (uint64_t{1} << spec.size_bits) - 1;
        const size_t digits = kind == 1 ? spec.size_bits / 4 : (spec.size_bits + 2) / 3;
        if (literal > largest || text.size() > 2 + digits) return false;
    }
    set_bits(value, literal, spec.size_bits);
    return true;
}

}  // namespace

bool check_integer_field(std::string_view text, const TargetSpec& spec, FieldValue* value) {
    value->size = 0;
    uint64_t literal = 0;
    const int32_t kind = check_radix_literal(text, &literal);
    const bool valid = kind != 0 ? radix_field(text, kind, literal, spec, value)
                                 : decimal_field(text, spec, value);
    if (spec.keep && spec.size_bits <= 32) value->size = 0;
    return valid;
}
