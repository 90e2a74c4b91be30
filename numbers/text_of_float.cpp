// STR$ of SINGLE, DOUBLE and extended values: at most 7 or 16 digits, E or D exponents.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "numbers/numbers.h"
#include "numbers/private/single_digits.h"
#include "strings/strings.h"

namespace {

// The scientific text after widening the exponent: sign place at 0, leading digit at 1, point
// at 2, the other digits from 3, then the exponent letter, its sign and three exponent digits.
struct FloatLayout {
    int32_t digits;          // significant digits shown: 7 for SINGLE, 16 for DOUBLE
    char letter;             // exponent letter of the result
    int32_t largest_fixed;   // an exponent at or above it takes the exponent form
    int32_t smallest_fixed;  // so does an exponent minus the digit count below it

    int32_t letter_at() const { return digits + 2; }
};
constexpr FloatLayout kSingleLayout{7, 'E', 7, -8};
constexpr FloatLayout kDoubleLayout{16, 'D', 16, -17};

// Process-wide scratch shared by every call (program thread only): the scientific text and the
// format string of the fixed form.
char scientific[32];
char fixed_format[8];

// Widens a two-digit exponent to three digits so every later position is fixed.
void widen_exponent(char* text, int32_t length, int32_t letter_at) {
    int32_t digits_at = letter_at + 2;
    if (length != digits_at + 2) return;
    std::memmove(text + digits_at + 1, text + digits_at, 3);  // two digits and the NUL
    text[digits_at] = '0';
}

// Digits up to the last one that is not a trailing zero; 0 for a zero value.
int32_t significant_digits(const char* text, int32_t digits) {
    int32_t count = digits;
    for (int32_t at = digits + 1; at >= 1; --at) {
        if (text[at] == '.') continue;
        if (text[at] != '0') break;
        --count;
    }
    return count;
}

int32_t exponent_of(const char* text, int32_t letter_at) {
    const char* d = text + letter_at + 2;
    int32_t e = (d[0] - '0') * 100 + (d[1] - '0') * 10 + (d[2] - '0');
    return text[letter_at + 1] == '-' ? -e : e;
}

// _1.5E+20: the significant digits, the letter, and two exponent digits unless three are needed.
int32_t exponent_form(char* out, int32_t count, int32_t e, FloatLayout layout) {
    int32_t n = count == 1 ? 2 : count + 2;
    std::memcpy(out, scientific, static_cast<size_t>(n));
    out[n++] = layout.letter;
    out[n++] = scientific[layout.letter_at() + 1];
    int32_t shown = (e < 100 && e > -100) ? 2 : 3;
    std::memcpy(out + n, scientific + layout.letter_at() + 5 - shown, static_cast<size_t>(shown));
    return n + shown;
}

// The fixed form written from the scientific digits; the same text as formatting the value with
// count - e - 1 decimals whenever the scientific text was rounded at or below the units.
int32_t fixed_form_from_digits(char* out, int32_t count, int32_t e) {
    char digits[16];
    digits[0] = scientific[1];
    std::memcpy(digits + 1, scientific + 3, static_cast<size_t>(count - 1));
    int32_t n = 0;
    out[n++] = scientific[0];
    if (e < 0) {
        out[n++] = '.';
        for (int32_t i = -1; i > e; --i) out[n++] = '0';
        std::memcpy(out + n, digits, static_cast<size_t>(count));
        return n + count;
    }
    for (int32_t i = 0; i <= e; ++i) out[n++] = i < count ? digits[i] : '0';
    if (count <= e + 1) return n;
    out[n++] = '.';
    std::memcpy(out + n, digits + e + 1, static_cast<size_t>(count - e - 1));
    return n + count - e - 1;
}

// The fixed form by formatting the value itself with the given decimals (at most 16), its zero
// before the point dropped.
int32_t fixed_form_by_formatting(char* out, double x, int32_t decimals) {
    std::snprintf(fixed_format, sizeof fixed_format, "%% .%02df", decimals);
    char text[40];
    int32_t n = std::snprintf(text, sizeof text, fixed_format, x);
    int32_t skip = text[1] == '0' ? 1 : 0;
    out[0] = text[0];
    std::memcpy(out + 1, text + 1 + skip, static_cast<size_t>(n - 1 - skip));
    return n - skip;
}

// Steps common to both precisions once `scientific` holds the widened text of x, rounded to
// `rounded_digits` significant digits.
string_desc* from_scientific(string_desc* result, double x, int32_t rounded_digits,
                             FloatLayout layout) {
    char* out = reinterpret_cast<char*>(result->chars);
    int32_t count = significant_digits(scientific, layout.digits);
    if (count == 0) {
        out[0] = ' ';
        out[1] = '0';
        result->len = 2;
        return result;
    }
    int32_t e = exponent_of(scientific, layout.letter_at());
    if (e >= layout.largest_fixed || e - count < layout.smallest_fixed) {
        result->len = exponent_form(out, count, e, layout);
    } else if (e < rounded_digits) {
        result->len = fixed_form_from_digits(out, count, e);
    } else {  // a 15-digit text of a 16-digit whole number was rounded at the tens
        result->len = fixed_form_by_formatting(out, x, count - e - 1 > 0 ? count - e - 1 : 0);
    }
    return result;
}

// The widened "% .6E" text of a SINGLE from its exact digits, without the C library.
void write_single_scientific(bool negative, uint32_t digits, int32_t e) {
    scientific[0] = negative ? '-' : ' ';
    for (int32_t at = 8; at >= 3; --at, digits /= 10) {
        scientific[at] = static_cast<char>('0' + digits % 10);
    }
    scientific[1] = static_cast<char>('0' + digits);
    scientific[2] = '.';
    scientific[9] = 'E';
    scientific[10] = e < 0 ? '-' : '+';
    int32_t magnitude = e < 0 ? -e : e;
    scientific[11] = '0';
    scientific[12] = static_cast<char>('0' + magnitude / 10);
    scientific[13] = static_cast<char>('0' + magnitude % 10);
    scientific[14] = '\0';
}

// Infinities and NaNs print as the formatting routine wrote them: _INF, -INF, _NAN, -NAN.
string_desc* special_value(string_desc* result, int32_t length) {
    std::memcpy(result->chars, scientific, static_cast<size_t>(length));
    result->len = length;
    return result;
}

}  // namespace

// STR$ of a SINGLE: 7 significant digits, exponent form from 1E+07 up and for tiny values.
// The magnitudes a program prints most take their digits from exact integer arithmetic, which
// gives the text "% .6E" gives at a fraction of its cost.
string_desc* text_of_single(float value) {
    string_desc* result = string_new(16, true);
    double x = value;
    uint32_t digits;
    int32_t e;
    if (single_seven_digits(value, &digits, &e)) {
        write_single_scientific(value < 0, digits, e);
        return from_scientific(result, x, 7, kSingleLayout);
    }
    int32_t length = std::snprintf(scientific, sizeof scientific, "% .6E", x);
    if (!std::isfinite(x)) return special_value(result, length);
    widen_exponent(scientific, length, kSingleLayout.letter_at());
    return from_scientific(result, x, 7, kSingleLayout);
}

// STR$ of a DOUBLE: 16 significant digits, or 15 when the sixteenth is a 9 (so 0.1 + 0.7 shows
// .8); exponent form with D from 1D+16 up and for tiny values.
string_desc* text_of_double(double value) {
    string_desc* result = string_new(32, true);
    int32_t length = std::snprintf(scientific, sizeof scientific, "% .15E", value);
    if (!std::isfinite(value)) return special_value(result, length);
    widen_exponent(scientific, length, kDoubleLayout.letter_at());
    if (scientific[17] != '9') return from_scientific(result, value, 16, kDoubleLayout);
    length = std::snprintf(scientific, sizeof scientific, "% .14E", value);
    widen_exponent(scientific, length, kDoubleLayout.letter_at() - 1);
    std::memmove(scientific + 18, scientific + 17, 6);  // "E+ddd" and the NUL
    scientific[17] = '0';
    return from_scientific(result, value, 15, kDoubleLayout);
}

// STR$ of an extended value: rounded to the nearest DOUBLE first.
string_desc* text_of_extended(long double value) {
    return text_of_double(static_cast<double>(value));
}
