// VAL: the number at the start of a string, decimal or &H, &O, &B.
#include <charconv>
#include <cstdlib>
#include <cstring>

#include "errors/errors.h"
#include "numbers/numbers.h"
#include "strings/strings.h"

namespace {

constexpr int32_t kDigitCapacity = 256;
// Sign, the digits, the point, 'E', a 20-character exponent and the NUL.
constexpr int32_t kTextCapacity = kDigitCapacity + 32;
// Whole numbers of up to 18 digits fit a 64-bit integer and convert exactly.
constexpr int32_t kExactDigits = 18;
constexpr int32_t kExponentDigitLimit = 18;

enum ValState : int32_t { kNothingRead, kIntegerPart, kFraction, kExponentLetter, kExponent };

// VAL's process-wide scratch (program thread only), reset at the start of every call.
struct ValScratch {
    int32_t state;
    bool negative;
    uint64_t integer_value;       // integer-part digits, used only for the exact result
    char digits[kDigitCapacity];  // significant digits, leading zeros left out
    int32_t digit_count;
    int64_t point_position;  // digits in front of the point, less the zeros right after it
    int64_t exponent;
    int32_t exponent_digits;  // counted from the first non-zero one
    bool exponent_negative;
    char text[kTextCapacity];  // normalised text for the C library's reader
};
ValScratch val;

void reset_scratch() {
    val.state = kNothingRead;
    val.negative = false;
    val.integer_value = 0;
    val.digit_count = 0;
    val.point_position = 0;
    val.exponent = 0;
    val.exponent_digits = 0;
    val.exponent_negative = false;
}

// Digits past the buffer's capacity are dropped; the point position still counts them.
void store_digit(char c) {
    if (val.digit_count < kDigitCapacity) val.digits[val.digit_count++] = c;
}

void read_mantissa_digit(char c) {
    bool leading_zero = c == '0' && val.digit_count == 0;
    if (val.state == kFraction) {
        if (leading_zero)
            --val.point_position;
        else
            store_digit(c);
        return;
    }
    val.state = kIntegerPart;
    if (leading_zero) return;
    store_digit(c);
    ++val.point_position;
    val.integer_value =
        val.integer_value * 10 + static_cast<uint64_t>(c - '0');  // wraps harmlessly
}

bool read_exponent_digit(char c) {
    val.state = kExponent;
    if (c == '0' && val.exponent_digits == 0) return true;
    if (val.exponent_digits == kExponentDigitLimit) return false;
    val.exponent = val.exponent * 10 + (c - '0');
    ++val.exponent_digits;
    return true;
}

bool read_sign(bool minus) {
    if (val.state == kNothingRead) {
        val.negative = minus;
        val.state = kIntegerPart;
        return true;
    }
    if (val.state != kExponentLetter) return false;
    val.exponent_negative = minus;
    val.state = kExponent;
    return true;
}

// One character of a decimal number; false when it ends the number.
bool read_decimal(uint8_t c) {
    switch (c) {
        case ' ':
        case '\t':
            return true;
        case '+':
            return read_sign(false);
        case '-':
            return read_sign(true);
        case '.':
            if (val.state > kIntegerPart) return false;
            val.state = kFraction;
            return true;
        case 'D':
        case 'E':
        case 'd':
        case 'e':
            if (val.state > kFraction) return false;
            val.state = kExponentLetter;
            return true;
        default:
            break;
    }
    if (c < '0' || c > '9') return false;
    char digit = static_cast<char>(c);
    if (val.state >= kExponentLetter) return read_exponent_digit(digit);
    read_mantissa_digit(digit);
    return true;
}

// The stored digits as -d.dddE±x, read back by the C library in extended precision.
long double read_normalised() {
    int64_t decimal_exponent =
        (val.exponent_negative ? -val.exponent : val.exponent) + val.point_position - 1;
    char* out = val.text;
    if (val.negative) *out++ = '-';
    *out++ = val.digits[0];
    if (val.digit_count > 1) {
        *out++ = '.';
        std::memcpy(out, val.digits + 1, static_cast<size_t>(val.digit_count - 1));
        out += val.digit_count - 1;
    }
    *out++ = 'E';
    *std::to_chars(out, val.text + kTextCapacity - 1, decimal_exponent).ptr = '\0';
    return std::strtold(val.text, nullptr);
}

long double decimal_result() {
    if (val.digit_count == 0) return 0;
    bool whole = val.exponent == 0 && val.digit_count == val.point_position;
    if (whole && val.digit_count <= kExactDigits) {
        long double value = static_cast<long double>(val.integer_value);
        return val.negative ? -value : value;
    }
    return read_normalised();
}

struct Radix {
    int32_t bits_per_digit;
    int32_t max_digits;  // significant digits that fit 64 bits
};

// &H, &O and &B by their letter; bits_per_digit 0 for any other letter.
Radix radix_of(uint8_t letter) {
    switch (letter) {
        case 'H':
        case 'h':
            return {4, 16};
        case 'O':
        case 'o':
            return {3, 22};
        case 'B':
        case 'b':
            return {1, 64};
        default:
            return {0, 0};
    }
}

// Value of c as a digit of the radix, -1 when it is none.
int32_t radix_digit(uint8_t c, int32_t bits_per_digit) {
    int32_t d = -1;
    if (c >= '0' && c <= '9')
        d = c - '0';
    else if (c >= 'A' && c <= 'F')
        d = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f')
        d = c - 'a' + 10;
    return d < (1 << bits_per_digit) ? d : -1;
}

// Digits of the radix from `at`; more than 64 bits raise error 6 (Overflow) and give 0. 22 octal
// digits hold 66 bits, so the first of them may only be 0 or 1.
long double read_radix(const uint8_t* at, const uint8_t* end, Radix radix) {
    uint64_t value = 0;
    int32_t count = 0;
    int32_t first = 0;
    for (; at < end; ++at) {
        int32_t d = radix_digit(*at, radix.bits_per_digit);
        if (d < 0) break;
        if (count == 0 && d == 0) continue;
        if (count == 0) first = d;
        bool octal_top_too_big = radix.bits_per_digit == 3 && count == 21 && first > 1;
        if (++count > radix.max_digits || octal_top_too_big) {
            runtime_error(6);
            return 0;
        }
        value = (value << radix.bits_per_digit) | static_cast<uint64_t>(d);
    }
    return static_cast<long double>(static_cast<int64_t>(value));
}

// "&" and at least two characters more: the radix letter and the digits after it.
long double read_radix_text(const uint8_t* at, const uint8_t* end) {
    if (end - at < 3) return 0;
    Radix radix = radix_of(at[1]);
    if (radix.bits_per_digit == 0) return 0;
    return read_radix(at + 2, end, radix);
}

}  // namespace

// VAL: spaces and tabs are ignored anywhere in a decimal number; reading stops at the first
// character that cannot continue it.
long double text_to_number(string_desc* s) {
    if (pending_error) return 0;
    if (s == nullptr || s->len <= 0) return 0;
    reset_scratch();
    const uint8_t* at = s->chars;
    const uint8_t* end = at + s->len;
    while (at < end && (*at == ' ' || *at == '\t')) ++at;
    if (at < end && *at == '&') return read_radix_text(at, end);
    for (; at < end; ++at) {
        if (!read_decimal(*at)) break;
    }
    return decimal_result();
}
