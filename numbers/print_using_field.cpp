// PRINT USING's numeric fields: sign room, overflow, digits with commas or an exponent, fill,
// and one rounding per field with a rebuild.
#include <algorithm>

#include "numbers/private/print_using_core.h"

namespace {

// Turns the decimal digits in using_form into the text of one numeric field. format_numeric_field
// scans the field, works out a Layout in fixed or exponent form, builds the text from it and looks
// at the first digit not shown. If that digit calls for rounding, the digits are changed in place
// and layout and text are made again, because a carry can lengthen the integer part. The helpers
// share the process-wide using_form, so it must be filled before the call, which may alter it.
struct Layout {
    int64_t integer_positions = 0;
    int64_t decimal_positions = 0;
    bool point = false;
    bool sign_place = false;  // a position holds the sign (or the '0' of a positive value)
    bool zero_sign = false;   // that position shows '0'
    bool overflow = false;
    int64_t width = 0;  // fixed form: characters of the integer part with its padding
    int64_t shown_exponent = 0;
};

// The decimal digits of the exponent's magnitude.
std::string power_text(int64_t exponent) {
    return std::to_string(exponent < 0 ? -exponent : exponent);
}

bool has_own_sign(const NumericField& f) {
    return f.leading_sign || f.trailing_plus || f.trailing_minus;
}

// No integer positions for the value zero (P = 1, digit '0'): no integer digit is then needed.
void zero_rule(int64_t integer_positions) {
    // Lowering the exponent makes P 0, so zero in .## prints as .00 without an overflow mark. As P
    // is then no longer 1, a second pass leaves it alone.
    if (integer_positions <= 0 && using_form.integer_length() == 1 && using_form.digit(0) == '0') {
        --using_form.exponent;
    }
}

Layout fixed_layout(const NumericField& f) {
    Layout l;
    l.integer_positions = f.integer_positions;
    l.decimal_positions = f.decimal_positions;
    l.point = f.point;
    if (using_form.negative && !has_own_sign(f)) {
        l.sign_place = true;
        --l.integer_positions;
    }
    zero_rule(l.integer_positions);
    const int64_t p = using_form.integer_length();
    // Commas in the format count as positions, and one position in four is set aside for them:
    // #,### has 5 and so room for 4 digits. 12345 has P = 5, so the field overflows and widens to
    // 5 + 4 / 3 = 6 characters.
    const int64_t room =
        f.commas ? l.integer_positions - l.integer_positions / 4 : l.integer_positions;
    l.width = l.integer_positions;
    if (room < p) {
        l.overflow = true;
        l.width = f.commas ? p + (p - 1) / 3 : p;
    }
    return l;
}

Layout exponent_layout(const NumericField& f) {
    Layout l;
    l.integer_positions = f.integer_positions;
    l.decimal_positions = f.decimal_positions;
    l.point = f.point;
    l.sign_place = !has_own_sign(f);
    if (l.sign_place) {
        if (l.integer_positions > 0) {
            --l.integer_positions;
        } else if (--l.decimal_positions == 0) {
            // In .#^^^^ the sign takes the one decimal position and the digit takes the place of
            // the point, so 0.5 prints as a space and 5E-01.
            l.point = false;
            l.integer_positions = 1;
        }
    }
    zero_rule(l.integer_positions);
    if (l.sign_place && !using_form.negative && l.integer_positions == 0) {
        if (l.decimal_positions > 0) {
            l.zero_sign = true;
        } else {
            l.sign_place = false;
            l.integer_positions = 1;
        }
    }
    if (l.integer_positions == 0 && l.decimal_positions == 0) {
        // #^^^^ has one place for both sign and digit. A positive 5 gives up the sign place above,
        // but -5 needs both and prints as %-5E+00.
        l.integer_positions = 1;
        l.overflow = true;
    }
    const int64_t p = using_form.integer_length();
    l.shown_exponent = l.integer_positions > 0 ? p - l.integer_positions : p;
    // An exponent with more digits than the field has widens and marks the field.
    if (int64_t(power_text(l.shown_exponent).size()) > f.exponent_width) l.overflow = true;
    return l;
}

void append_repeated(std::string& out, int64_t count, char c) {
    if (count > 0) out.append(static_cast<size_t>(count), c);
}

void append_digits(std::string& out, int64_t first, int64_t count) {
    for (int64_t i = 0; i < count; ++i) out.push_back(using_form.digit(first + i));
}

void build_fixed(const NumericField& f, const Layout& l, std::string& out) {
    const int64_t p = using_form.integer_length();
    const int64_t integer_chars = p <= 0 ? 0 : f.commas ? p + (p - 1) / 3 : p;
    int64_t pad = std::max<int64_t>(0, l.width - integer_chars);
    const bool zero_before_point = integer_chars == 0 && pad > 0;
    if (zero_before_point) --pad;
    append_repeated(out, pad, f.star_fill ? '*' : ' ');
    if (l.sign_place) out.push_back('-');
    if (f.dollar) out.push_back('$');
    if (zero_before_point) out.push_back('0');
    for (int64_t left = integer_chars, index = 0; left > 0; --left) {
        out.push_back(f.commas && left % 4 == 0 ? ',' : using_form.digit(index++));
    }
    if (l.point) out.push_back('.');
    append_digits(out, p, l.decimal_positions);  // negative indices are the zeros P owes
}

void build_exponent(const NumericField& f, const Layout& l, std::string& out) {
    if (f.dollar) out.push_back('$');
    if (l.sign_place) out.push_back(using_form.negative ? '-' : l.zero_sign ? '0' : ' ');
    append_digits(out, 0, l.integer_positions);
    if (l.point) out.push_back('.');
    append_digits(out, l.integer_positions, l.decimal_positions);
    out.push_back(using_form.letter);
    out.push_back(l.shown_exponent < 0 ? '-' : '+');
    const std::string power = power_text(l.shown_exponent);
    append_repeated(out, f.exponent_width - static_cast<int64_t>(power.size()), '0');
    out += power;
}

// Index in the digit form of the first digit the field does not show.
int64_t next_digit_index(const NumericField& f, const Layout& l) {
    return f.exponent_width ? l.integer_positions + l.decimal_positions
                            : using_form.integer_length() + l.decimal_positions;
}

}  // namespace

void format_numeric_field(const uint8_t* format, int32_t length, int32_t at, std::string& out) {
    const size_t field_start = out.size();
    bool rounded = false;
    for (;;) {
        const NumericField f = scan_numeric_field(format, length, at);
        const Layout l = f.exponent_width ? exponent_layout(f) : fixed_layout(f);
        const int64_t next = next_digit_index(f, l);
        // The extra digit decides the rounding. Refining after a rounding would read the source
        // value again and lose the carry, so digits are fetched only before it.
        if (!rounded) ensure_digits(next + 1);
        out.resize(field_start);
        if (l.overflow) out.push_back('%');
        if (f.leading_sign) out.push_back(using_form.negative ? '-' : '+');
        f.exponent_width ? build_exponent(f, l, out) : build_fixed(f, l, out);
        // 9.99 in #.# has next = 2 and a 9 there, so the shown 99 becomes 100, P grows to 2 and
        // the rebuild gives %10.0. The dropped digit stays in the form, so without the flag it
        // would round again.
        if (!rounded && next >= 0 && using_form.digit(next) >= '5') {
            // 0.006 in #.## has P = -2 and next = 0, so index -1 puts a 1 in front and the field
            // shows 0.01.
            round_up_at(next - 1);
            rounded = true;
            continue;
        }
        if (f.trailing_plus) out.push_back(using_form.negative ? '-' : '+');
        if (f.trailing_minus) out.push_back(using_form.negative ? '-' : ' ');
        return;
    }
}
