// Conversions of a numeric item to double and to 64-bit integers, with exact range checks.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "numbers/private/numeric_item.h"

namespace {

// Expects a character that is_radix_digit accepted; digits sort below letters in ASCII, so one
// comparison separates them.
int radix_digit_value(char c) {
    if (c <= '9') return c - '0';
    return (c | 0x20) - 'a' + 10;
}

// &H: up to 16 digits; &O: up to 21, or 22 when the first is 0 or 1. The digits as a pattern.
bool radix_pattern(const numeric_item& item, uint64_t* pattern) {
    const int count = item.digit_count;
    if (item.radix == kHex && count > 16) return false;
    if (item.radix == kOctal && count > 22) return false;
    // 21 octal digits fill 63 bits, which leaves one bit for a 22nd, so the first digit can only
    // be 0 or 1.
    if (item.radix == kOctal && count == 22 && item.digits[0] > '1') return false;
    const int shift = item.radix == kHex ? 4 : 3;
    uint64_t bits = 0;
    for (int i = 0; i < count; ++i)
        bits = (bits << shift) | static_cast<uint64_t>(radix_digit_value(item.digits[i]));
    *pattern = bits;
    return true;
}

// Compares the item's first digits with a limit: -1 below, 0 equal, 1 above. Missing digits
// count as 0.
int compare_digits(const numeric_item& item, const char* limit) {
    // The limit's length sets how many digits count; later ones are ignored. The result is
    // meaningful only when the item's exponent matches the limit's, which callers check first.
    for (int i = 0; limit[i]; ++i) {
        const char digit = i < item.digit_count ? item.digits[i] : '0';
        if (digit != limit[i]) return digit > limit[i] ? 1 : -1;
    }
    return 0;
}

// The integer part of a decimal item and the first digit after it (0 below 0.1).
uint64_t integer_part(const numeric_item& item, int* next_digit) {
    uint64_t value = 0;
    // Digits 125 with exponent 1 give 12 and next digit 5, while digits 12 with exponent 3 are
    // padded to 1200. Callers bound the exponent beforehand, since a larger value would wrap.
    for (int64_t i = 0; i <= item.exponent; ++i) {
        const int digit = i < item.digit_count ? item.digits[i] - '0' : 0;
        value = value * 10 + static_cast<uint64_t>(digit);
    }
    // With exponent -1 the first stored digit is the one after the point; at -2 or below, next is
    // negative and the digit counts as 0.
    const int64_t next = item.exponent + 1;
    *next_digit = next >= 0 && next < item.digit_count ? item.digits[next] - '0' : 0;
    return value;
}

}  // namespace

bool item_to_double(const numeric_item& item, double* value) {
    *value = 0;
    if (item.digit_count == 0) return true;
    if (item.radix != kDecimal) {
        // The pattern is read as signed, so &H with sixteen F digits gives -1.
        uint64_t bits = 0;
        if (!radix_pattern(item, &bits)) return false;
        *value = static_cast<double>(static_cast<int64_t>(bits));
        return true;
    }
    if (item.exponent > 308) return false;
    if (item.exponent == 308 && compare_digits(item, "17976931348623157") > 0) return false;
    // Too small for a double: the result is 0 and not an error, whereas too large a number fails.
    if (item.exponent < -324) return true;
    std::string text = item.negative ? "-" : "";
    // Digits after the 17th are cut off, not rounded. Digits 125 with exponent 1 become the text
    // "1.25E1" for sscanf.
    const int used = item.digit_count < 17 ? item.digit_count : 17;
    text += item.digits[0];
    text += '.';
    text.append(used > 1 ? std::string(item.digits + 1, static_cast<size_t>(used - 1)) : "0");
    text += 'E' + std::to_string(item.exponent);
    std::sscanf(text.c_str(), "%lf", value);
    return true;
}

bool item_to_int64(const numeric_item& item, int64_t* value) {
    *value = 0;
    if (item.digit_count == 0) return true;
    if (item.radix != kDecimal) {
        uint64_t bits = 0;
        if (!radix_pattern(item, &bits)) return false;
        *value = static_cast<int64_t>(bits);
        return true;
    }
    // Exponent 19 means at least 10^19, already above 2^63, so integer_part never gets a value
    // that overflows.
    if (item.exponent >= 19) return false;
    const char* limit = item.negative ? "9223372036854775808" : "9223372036854775807";
    if (item.exponent == 18 && compare_digits(item, limit) > 0) return false;
    int next = 0;
    uint64_t magnitude = integer_part(item, &next);
    // The negative side reaches one further, to 2^63; the negation below is done unsigned because
    // that magnitude has no positive int64_t.
    const uint64_t largest = item.negative ? uint64_t{1} << 63 : INT64_MAX;
    // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3. The limit comparison ignored the
    // fraction, so 9223372036854775807.5 is caught only here, before the increment.
    if (next >= 5) {
        if (magnitude == largest) return false;
        ++magnitude;
    }
    *value = item.negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
    return true;
}

bool item_to_uint64(const numeric_item& item, uint64_t* value) {
    *value = 0;
    if (item.digit_count == 0) return true;
    if (item.radix != kDecimal) return radix_pattern(item, value);
    // Twenty integer digits can still fit below 2^64, so exponent 19 goes on to the digit
    // comparison.
    if (item.exponent >= 20) return false;
    if (item.exponent == 19 && compare_digits(item, "18446744073709551615") > 0) return false;
    int next = 0;
    uint64_t magnitude = integer_part(item, &next);
    // -0.4 has magnitude 0 and next digit 4 and gives 0; -0.5 would round to -1 and is refused.
    if (item.negative) {
        // Only a negative value that rounds to 0 fits.
        if (magnitude >= 1 || next >= 5) return false;
        return true;
    }
    if (next >= 5) {
        if (magnitude == UINT64_MAX) return false;
        ++magnitude;
    }
    *value = magnitude;
    return true;
}
