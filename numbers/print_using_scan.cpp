// PRINT USING's format scanner: numeric fields (#, point, commas, signs, $$, **, ^^^^) and
// string fields (&, !, \ \).
#include "numbers/private/print_using_core.h"

namespace {

// Recognises the field that starts at a given format position, without looking at the value.
// scan_numeric_field feeds characters to take_field_char, whose state only moves forward, until
// one does not fit or a trailing sign closes the field. The result may hold no digit position, as
// for a lone '+', so callers must test found() before using it.
bool run_of(const uint8_t* format, int32_t length, int32_t at, uint8_t c, int32_t count) {
    if (at > length - count) return false;
    for (int32_t i = 0; i < count; ++i) {
        if (format[at + i] != c) return false;
    }
    return true;
}

// One character (or mark) of a numeric field; false when it ends the field before it.
bool take_field_char(NumericField& f, const uint8_t* format, int32_t length, int32_t& at) {
    const uint8_t c = format[at];
    const int32_t state = f.state;
    if (state >= 2 && (c == '+' || c == '-')) {
        (c == '+' ? f.trailing_plus : f.trailing_minus) = true;
        ++at;
        return false;  // the sign closes the field and belongs to it
    }
    if ((state == 2 || state == 3) && c == '^') {
        // Five marks are tried before four, or the fifth would be left over as literal text. The
        // letter and the sign use two marks, leaving 3 or 2 exponent digits; fewer than four marks
        // end the field.
        int32_t marks = run_of(format, length, at, '^', 5) ? 5 : 4;
        if (run_of(format, length, at, '^', marks)) {
            f.exponent_width = marks - 2;
            f.state = 4;
            at += marks;
            return true;
        }
    }
    if (state == 3 && c == '#') {
        ++f.decimal_positions;
    } else if (state == 2 && c == ',') {
        f.commas = true;
        ++f.integer_positions;
    } else if (state <= 2 && c == '#') {
        ++f.integer_positions;
        f.state = 2;
    } else if (state <= 2 && c == '.') {
        f.point = true;
        f.state = 3;
    } else if (state <= 1 && run_of(format, length, at, '*', 2)) {
        f.star_fill = true;
        f.dollar = run_of(format, length, at + 2, '$', 1);
        f.integer_positions += 2;
        f.state = 2;
        // This stops on the last mark, and the shared step below passes it. **$ covers three
        // characters but adds two digit positions, since the third holds the '$'.
        at += f.dollar ? 2 : 1;
    } else if (state <= 1 && run_of(format, length, at, '$', 2)) {
        f.dollar = true;
        f.integer_positions += 1;
        f.state = 2;
        ++at;
    } else if (state == 0 && c == '+') {
        f.leading_sign = true;
        f.state = 1;
    } else {
        return false;
    }
    ++at;
    return true;
}

}  // namespace

NumericField scan_numeric_field(const uint8_t* format, int32_t length, int32_t at) {
    NumericField field{};
    while (at < length && take_field_char(field, format, length, at)) {
    }
    field.end = at;
    return field;
}

int32_t string_field_length(const uint8_t* format, int32_t length, int32_t at) {
    const uint8_t c = format[at];
    if (c == '&' || c == '!') return 1;
    if (c != '\\') return 0;
    int32_t close = at + 1;
    while (close < length && format[close] == ' ') ++close;
    // Without a closing backslash the result is 0, so the core copies the opening one as literal
    // text.
    return close < length && format[close] == '\\' ? close - at + 1 : 0;
}
