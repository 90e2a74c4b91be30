// PRINT USING's digit form: exact decimal digits of integers, SINGLE, DOUBLE and extended values.
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "numbers/private/print_using_core.h"

namespace {

// One spare byte in front takes the new leading '1' of a carry out of the first digit.
char digit_storage[kUsingDigitCapacity + 1];
// "% .255Lf" of the largest extended value: sign place, 4,933 digits, point, 255 digits.
char text_buffer[kUsingDigitCapacity + 16];

// A DOUBLE's short form: 25 significant digits of which the first 17 are trusted. The last 8
// guard them: unless they are all '0' or all '9', no rounding at the 25th digit reached the
// first 17, and the exact expansion has no run of '9's there that rounding at the 256th digit
// of "% .255E" could carry through; so the 17 equal that conversion's first 17.
constexpr int kGuardDigits = 8;
constexpr int kShortDigits = 25;
constexpr int kFullDigits = 256;

void reset_form(char letter) {
    using_form = DigitForm{digit_storage + 1, 0, 0, false, letter, false, 0.0};
}

bool all_same(const char* text, int count, char c) {
    for (int i = 0; i < count; ++i) {
        if (text[i] != c) return false;
    }
    return true;
}

// Significant digits of the exact decimal expansion of a finite double whose first digit has
// power of ten `first_power`: m x 2^e with m odd ends at 10^e when e < 0 (the product
// m x 5^-e ends in 5), else it is an integer without factor 5 and so ends in a nonzero digit.
int64_t exact_digit_count(double magnitude, int32_t first_power) {
    if (magnitude == 0) return 1;
    int binary_exponent = 0;
    double mantissa = std::frexp(magnitude, &binary_exponent);
    auto m = static_cast<uint64_t>(std::ldexp(mantissa, 64));
    int64_t e = binary_exponent - 64;
    while ((m & 1) == 0) {
        m >>= 1;
        ++e;
    }
    return e >= 0 ? int64_t{first_power} + 1 : int64_t{first_power} - e + 1;
}

// Reads "d.ddd...e+XX" (to_chars) or "d.ddd...E+XX" (printf) of `digits` significant digits
// into the form; false when the text is not of that shape.
bool read_scientific(const char* text, int digits) {
    if (!std::isdigit(static_cast<unsigned char>(text[0])) || (digits > 1 && text[1] != '.')) {
        return false;
    }
    char* out = using_form.digits;
    out[0] = text[0];
    const char* p = text + (digits > 1 ? 2 : 1);
    for (int i = 1; i < digits; ++i, ++p) {
        if (!std::isdigit(static_cast<unsigned char>(*p))) return false;
        out[i] = *p;
    }
    if ((*p != 'e' && *p != 'E') || (p[1] != '+' && p[1] != '-')) return false;
    int32_t power = 0;
    auto [end, ec] = std::from_chars(p + 2, p + 12, power);
    if (ec != std::errc() || end == p + 2) return false;
    if (p[1] == '-') power = -power;
    using_form.count = digits;
    using_form.exponent = power + 1 - digits;
    return true;
}

// The first 256 significant digits, as "% .255E" gives them.
void full_double_digits(double value) {
    std::snprintf(text_buffer, sizeof text_buffer, "% .255E", value);
    read_scientific(text_buffer + 1, kFullDigits);
    using_form.refinable = false;
}

// `digits` correctly rounded significant digits; keeps the trusted ones, or falls back to the
// full conversion when the guard digits cannot vouch for them.
void short_double_digits(double value, int digits) {
    double magnitude = std::fabs(value);
    auto result = std::to_chars(text_buffer, text_buffer + sizeof text_buffer - 1, magnitude,
                                std::chars_format::scientific, digits - 1);
    *result.ptr = 0;
    if (!read_scientific(text_buffer, digits)) return full_double_digits(value);
    const char* guard = using_form.digits + digits - kGuardDigits;
    if (all_same(guard, kGuardDigits, '0') &&
        exact_digit_count(magnitude, using_form.integer_length() - 1) <= digits) {
        using_form.refinable = false;  // the whole expansion: nothing was rounded away
        return;
    }
    if (all_same(guard, kGuardDigits, '0') || all_same(guard, kGuardDigits, '9')) {
        return full_double_digits(value);
    }
    using_form.count = digits - kGuardDigits;
    using_form.exponent += kGuardDigits;
    using_form.refinable = true;
    using_form.source = value;
}

// The decimal text of an integer after its sign place.
void integer_digits(const char* first, const char* last) {
    auto length = static_cast<int32_t>(last - first);
    std::memcpy(using_form.digits, first, static_cast<size_t>(length));
    using_form.count = length;
    using_form.exponent = 0;
}

}  // namespace

DigitForm using_form{digit_storage + 1, 0, 0, false, 'E', false, 0.0};

void digits_of_int64(int64_t value) {
    reset_form('E');
    char text[24];
    auto result = std::to_chars(text, text + sizeof text, value);
    using_form.negative = text[0] == '-';
    integer_digits(text + (using_form.negative ? 1 : 0), result.ptr);
}

void digits_of_uint64(uint64_t value) {
    reset_form('E');
    char text[24];
    auto result = std::to_chars(text, text + sizeof text, value);
    integer_digits(text, result.ptr);
}

bool digits_of_double(double value, char letter) {
    if (!std::isfinite(value)) return false;
    reset_form(letter);
    using_form.negative = std::signbit(value);
    short_double_digits(value, kShortDigits);
    return true;
}

// "% .255Lf": every digit in front of and after the point. Leading zeros are dropped (0.25
// becomes 25 x 10^-2) so that P counts the integer digits as it does for the other types;
// zero keeps all its digits and so P = 1.
bool digits_of_extended(long double value) {
    if (!std::isfinite(value)) return false;
    reset_form('F');
    int length = std::snprintf(text_buffer, sizeof text_buffer, "% .255Lf", value);
    if (length <= 0 || length >= static_cast<int>(sizeof text_buffer)) return false;
    using_form.negative = text_buffer[0] == '-';
    int32_t count = 0, after_point = 0;
    bool seen_point = false;
    for (const char* p = text_buffer + 1; *p; ++p) {
        if (*p == '.' && !seen_point) {
            seen_point = true;
        } else if (std::isdigit(static_cast<unsigned char>(*p))) {
            if (count > 0 || *p != '0') using_form.digits[count++] = *p;
            if (seen_point) ++after_point;
        } else {
            return false;
        }
    }
    if (count == 0) {  // zero: all of its digits, as the conversion wrote them
        count = length - 2;
        std::memset(using_form.digits, '0', static_cast<size_t>(count));
    }
    using_form.count = count;
    using_form.exponent = -after_point;
    return true;
}

void ensure_digits(int64_t needed) {
    if (!using_form.refinable || needed <= using_form.count) return;
    if (needed + kGuardDigits <= kFullDigits) {
        short_double_digits(using_form.source, static_cast<int>(needed + kGuardDigits));
    } else {
        full_double_digits(using_form.source);
    }
}

void round_up_at(int64_t index) {
    while (index >= 0 && using_form.digits[index] == '9') using_form.digits[index--] = '0';
    if (index >= 0) {
        ++using_form.digits[index];
        return;
    }
    // A new leading '1' in the spare byte in front: P grows by one.
    --using_form.digits;
    using_form.digits[0] = '1';
    ++using_form.count;
}
