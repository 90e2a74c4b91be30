// PRINT USING's shared pieces: the digit form of the value, the field scanner and the core.
#pragma once

#include <cstdint>
#include <string>

struct string_desc;

// The largest extended value has 4,933 integer digits and "% .255Lf" adds 255 after the point.
inline constexpr int32_t kUsingDigitCapacity = 4933 + 255 + 8;

// The value to place as decimal digits: value = digits x 10^exponent. Digits past `count` are
// '0'. A DOUBLE or SINGLE starts with a short exact prefix (`refinable`) that ensure_digits
// lengthens when a field needs more of it; the integer-part length P never changes by that.
struct DigitForm {
    char* digits;      // into process-wide storage with one free byte in front for a carry
    int32_t count;     // digits held
    int32_t exponent;  // power of ten of the last digit held
    bool negative;     // the value is below zero (or a negative zero)
    char letter;       // 'E' single and integers, 'D' double, 'F' extended
    bool refinable;    // only a prefix is held; `source` gives the rest
    double source;     // the DOUBLE or SINGLE value, for refinement

    int32_t integer_length() const { return count + exponent; }  // P
    char digit(int64_t index) const { return index >= 0 && index < count ? digits[index] : '0'; }
};

// The digit form the numeric entries fill before the core runs. Program thread only.
extern DigitForm using_form;

// Fill using_form; false (nothing filled) for infinities and NaNs.
void digits_of_int64(int64_t value);
void digits_of_uint64(uint64_t value);
bool digits_of_double(double value, char letter);
bool digits_of_extended(long double value);
// Makes the first `needed` digits of using_form exact before a field reads them.
void ensure_digits(int64_t needed);
// Adds one at digit `index` (in front of the first digit for -1), carrying through '9's.
void round_up_at(int64_t index);

// A numeric field as the scan found it.
struct NumericField {
    bool leading_sign, dollar, star_fill, commas, point, trailing_plus, trailing_minus;
    int32_t integer_positions, decimal_positions, exponent_width;
    int32_t state;  // 0 start, 1 after '+', 2 integer part, 3 after the point, 4 after ^^^^
    int32_t end;    // first format position after the field
    bool found() const { return state >= 2 && (integer_positions > 0 || decimal_positions > 0); }
};

NumericField scan_numeric_field(const uint8_t* format, int32_t length, int32_t at);
// Length of the string field (&, ! or \ spaces \) at `at`, 0 when there is none.
int32_t string_field_length(const uint8_t* format, int32_t length, int32_t at);
// Appends the field text of using_form (rounded once, signs and overflow mark included).
void format_numeric_field(const uint8_t* format, int32_t length, int32_t at, std::string& out);

// The core: one value (the digit form, or `text` when it is not null) placed in the format from
// position `start`; appends to `destination` and returns the next position (0 at the end).
int32_t print_using_core(string_desc* format, int32_t start, string_desc* destination,
                         string_desc* text);
