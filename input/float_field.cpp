// INPUT's floating-point fields: the number grammar, the range table and the conversion.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "input/input.h"
#include "input/private/line_check.h"

namespace {

// What a number field holds, counted while it is scanned.
struct FloatScan {
    int32_t integer_digits = 0;   // I: digits before the point (a lone leading 0 not counted)
    int32_t fraction_digits = 0;  // F
    int32_t fraction_zeros = 0;   // Z: zeros after the point before the first non-zero digit
    bool fraction_typed = false;  // a single 0 after the point is no fraction
    std::string significant;      // digits from the first non-zero one on, point left out
    int64_t exponent = 0;
    std::string normalized;  // the field with a D exponent letter written as E
};

// Where the value's leading digits must stay: a decimal exponent e of 0.ddd x 10^e.
struct FloatLimits {
    int32_t max_zeros;
    int32_t max_exponent;
    std::string_view max_digits;  // the largest value's first digits
    int32_t max_significant;      // digits of a number with a fraction
    int32_t min_exponent;
    std::string_view min_digits;  // the smallest denormal's first digits
};
constexpr FloatLimits kSingleLimits{43, 39, "3402823", 8, -44, "1401298"};
constexpr FloatLimits kDoubleLimits{322, 309, "17976931", 16, -323, "4940656"};

// Keeps the exponent in range of int64 arithmetic; anything this large fails every limit.
constexpr int64_t kExponentCeiling = 100000;

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_exponent_letter(char c) { return c == 'E' || c == 'e' || c == 'D' || c == 'd'; }

// "0" must be followed by the point; otherwise digits starting with a non-zero one.
bool scan_integer_part(std::string_view t, size_t* pos, FloatScan* s) {
    if (*pos < t.size() && t[*pos] == '0') {
        ++*pos;
        return *pos == t.size() || t[*pos] == '.';
    }
    for (; *pos < t.size() && is_digit(t[*pos]); ++*pos) {
        ++s->integer_digits;
        s->significant += t[*pos];
    }
    return true;
}

void scan_fraction(std::string_view t, size_t* pos, FloatScan* s) {
    if (*pos >= t.size() || t[*pos] != '.') return;
    const size_t first = ++*pos;
    for (; *pos < t.size() && is_digit(t[*pos]); ++*pos) {
        ++s->fraction_digits;
        if (s->significant.empty() && t[*pos] == '0') {
            ++s->fraction_zeros;
        } else {
            s->significant += t[*pos];
        }
    }
    s->fraction_typed = s->fraction_digits > 1 || (s->fraction_digits == 1 && t[first] != '0');
}

// The letter needs a non-zero digit before it and no point right before it; the exponent's
// digits start with a non-zero one.
bool scan_exponent(std::string_view t, size_t* pos, size_t mantissa_start, bool allow_d,
                   FloatScan* s) {
    const char letter = t[*pos];
    if (!allow_d && (letter == 'D' || letter == 'd')) return false;
    if (*pos == mantissa_start || t[*pos - 1] == '.' || s->significant.empty()) return false;
    s->normalized[*pos] = 'E';
    ++*pos;
    bool negative = false;
    if (*pos < t.size() && (t[*pos] == '-' || t[*pos] == '+')) negative = t[(*pos)++] == '-';
    if (*pos < t.size() && t[*pos] == '0') return false;
    int64_t exponent = 0;
    for (; *pos < t.size() && is_digit(t[*pos]); ++*pos) {
        exponent = std::min(exponent * 10 + (t[*pos] - '0'), kExponentCeiling);
    }
    s->exponent = negative ? -exponent : exponent;
    return true;
}

bool scan_float(std::string_view t, bool allow_d, FloatScan* s) {
    s->normalized.assign(t);
    size_t pos = 0;
    if (pos < t.size() && t[pos] == '-') ++pos;
    const size_t mantissa_start = pos;
    if (!scan_integer_part(t, &pos, s)) return false;
    scan_fraction(t, &pos, s);
    if (pos < t.size() && is_exponent_letter(t[pos])) {
        if (!scan_exponent(t, &pos, mantissa_start, allow_d, s)) return false;
    }
    return pos == t.size();
}

// The first n significant digits, padded with zeros.
std::string leading_digits(const std::string& significant, size_t n) {
    std::string digits = significant.substr(0, n);
    digits.resize(n, '0');
    return digits;
}

bool within_limits(const FloatScan& s, const FloatLimits& limits) {
    if (s.significant.empty()) return true;  // zero
    const int32_t i = s.integer_digits;
    const int64_t e = (i > 0 ? i : -s.fraction_zeros) + s.exponent;
    const int32_t digits = i > 0 ? i + s.fraction_digits : s.fraction_digits - s.fraction_zeros;
    if (i == 0 && s.fraction_zeros > limits.max_zeros) return false;
    if (e > limits.max_exponent || e < limits.min_exponent) return false;
    if (s.fraction_typed && digits > limits.max_significant) return false;
    const std::string_view top = limits.max_digits, bottom = limits.min_digits;
    if (e == limits.max_exponent && leading_digits(s.significant, top.size()) > top) return false;
    return e != limits.min_exponent || leading_digits(s.significant, bottom.size()) >= bottom;
}

template <typename T>
void store(T number, FieldValue* value) {
    std::memset(value->bytes, 0, sizeof value->bytes);
    std::memcpy(value->bytes, &number, sizeof number);
    value->size = sizeof number;
}

// SINGLE converts straight from the text; DOUBLE and the extended float through a double. A
// value the limits let through can still round to infinity: it is refused, never stored.
bool convert(const std::string& text, int32_t size_bits, FieldValue* value) {
    if (size_bits == 32) {
        const float number = std::strtof(text.c_str(), nullptr);
        if (!std::isfinite(number)) return false;
        store(number, value);
        return true;
    }
    const double number = std::strtod(text.c_str(), nullptr);
    if (!std::isfinite(number)) return false;
    if (size_bits == 64) {
        store(number, value);
    } else {
        store(static_cast<long double>(number), value);
    }
    return true;
}

void store_unsigned(uint64_t number, int32_t size_bits, FieldValue* value) {
    if (size_bits == 32) {
        store(static_cast<float>(number), value);
    } else if (size_bits == 64) {
        store(static_cast<double>(number), value);
    } else {
        store(static_cast<long double>(number), value);
    }
}

}  // namespace

bool check_float_field(std::string_view text, const TargetSpec& spec, FieldValue* value) {
    value->size = 0;
    uint64_t literal = 0;
    if (check_radix_literal(text, &literal) != 0) {
        store_unsigned(literal, spec.size_bits, value);
        return true;
    }
    FloatScan scan;
    if (!scan_float(text, spec.size_bits != 32, &scan)) return false;
    if (spec.size_bits == 32 && !within_limits(scan, kSingleLimits)) return false;
    if (spec.size_bits == 64 && !within_limits(scan, kDoubleLimits)) return false;
    return convert(scan.normalized, spec.size_bits, value);
}
