// PRINT USING on random formats and values of every type: each call returns a position inside
// the format, raises only errors 5, 13 and 14, only appends to its destination, gives a bounded
// text and the same text when repeated; the statement on the screen keeps the cursor on the
// page. Formats of literal text and string fields are checked against a model.
#include <cstring>
#include <string>
#include <vector>

#include "console/private/image_store.h"
#include "fuzz/fuzz_support.h"
#include "numbers/numbers.h"
#include "program/print_using_statements.h"

namespace {

// One value of any type, from the fuzzer's bytes.
struct Value {
    int type;  // 0 int64, 1 uint64, 2 SINGLE, 3 DOUBLE, 4 extended, 5 string
    uint8_t raw[16] = {};
    std::string text;
};

// The bell pauses for a quarter of a second on the screen; the fuzzer prints 'x' in its place.
std::string without_bells(std::string s) {
    for (char& c : s) c = c == 7 ? 'x' : c;
    return s;
}

Value value_from(FuzzBytes& in) {
    Value v;
    v.type = in.byte() % 6;
    if (v.type == 5) {
        v.text = without_bells(in.text(40));
    } else {
        for (uint8_t& b : v.raw) b = in.byte();
    }
    return v;
}

template <typename T>
T raw_as(const Value& v) {
    T number;
    std::memcpy(&number, v.raw, sizeof number);
    return number;
}

int32_t format_value(string_desc* format, const Value& v, int32_t at, string_desc* out) {
    switch (v.type) {
        case 0:
            return print_using_int64(format, raw_as<int64_t>(v), at, out);
        case 1:
            return print_using_uint64(format, raw_as<uint64_t>(v), at, out);
        case 2:
            return print_using_single(format, raw_as<float>(v), at, out);
        case 3:
            return print_using_double(format, raw_as<double>(v), at, out);
        case 4:
            return print_using_extended(format, raw_as<long double>(v), at, out);
        default: {
            string_desc* text = string_from_bytes(v.text.data(), int32_t(v.text.size()));
            return print_using_string(format, at, out, text);
        }
    }
}

// The longest text a value may give: the format's literals and fields, the whole string, or
// a number written out in full (an extended value has up to 4933 digits, a thousands comma
// for every three).
size_t longest_text(size_t format_length, const Value& v) {
    return format_length + v.text.size() + 6700;
}

int32_t take_error() {
    const int32_t number = pending_error;
    errors_reset_for_tests();
    return number;
}

// One call on a destination that already holds text: checks, and the same call repeated.
int32_t checked_call(string_desc* format, const Value& v, int32_t at) {
    static const std::string kBefore = "before:";
    string_desc* out = string_new(0, false);
    string_assign(out, string_from_bytes(kBefore.data(), int32_t(kBefore.size())));
    const int32_t next = format_value(format, v, at, out);
    const int32_t error = take_error();
    FUZZ_CHECK(error == 0 || error == 5 || error == 13 || error == 14, "error %d", error);
    FUZZ_CHECK(next >= 0 && next <= format->len, "position %d of %d", next, format->len);
    FUZZ_CHECK(error == 0 || next == 0, "position %d after error %d", next, error);
    const std::string text = text_of(out);
    FUZZ_CHECK(text.compare(0, kBefore.size(), kBefore) == 0, "the destination was not kept");
    FUZZ_CHECK(text.size() - kBefore.size() <= longest_text(size_t(format->len), v),
               "%zu bytes for a %d-byte format", text.size(), format->len);
    string_desc* again = string_new(0, false);
    string_assign(again, string_from_bytes(kBefore.data(), int32_t(kBefore.size())));
    const int32_t next_again = format_value(format, v, at, again);
    FUZZ_CHECK(take_error() == error && next_again == next && text_of(again) == text,
               "a repeated call gave another result");
    string_free(again);
    string_free(out);
    return error ? -1 : next;
}

void check_cursor() {
    const screen_image* image = destination_image;
    FUZZ_CHECK(image->cursor_col >= 1 && image->cursor_col <= image_columns(*image),
               "cursor column %d", int(image->cursor_col));
    FUZZ_CHECK(image->cursor_row >= 1 && image->cursor_row <= image_rows(*image), "cursor row %d",
               int(image->cursor_row));
}

// The whole statement on the screen, with its ending.
void print_statement(string_desc* format, const std::vector<Value>& values, uint8_t ending) {
    {
        PrintUsingStatement statement(temp_top, format);
        for (const Value& v : values) {
            switch (v.type) {
                case 0:
                    statement.value(raw_as<int64_t>(v));
                    break;
                case 1:
                    statement.value(raw_as<uint64_t>(v));
                    break;
                case 2:
                    statement.value(raw_as<float>(v));
                    break;
                case 3:
                    statement.value(raw_as<double>(v));
                    break;
                case 4:
                    statement.value(raw_as<long double>(v));
                    break;
                default:
                    statement.value(string_from_bytes(v.text.data(), int32_t(v.text.size())));
            }
        }
        if (ending % 3 == 0) statement.end_line();
        if (ending % 3 == 1) statement.end_comma();
    }
    const int32_t error = take_error();
    FUZZ_CHECK(error == 0 || error == 5 || error == 13 || error == 14, "statement error %d", error);
    check_cursor();
}

// Formats of literal letters and string fields (&, !, \ \), with string values, against the
// rule: literals up to the first field, the value, literals up to the next field; the end of
// the format starts the next value from its beginning.
void check_string_model(FuzzBytes& in) {
    static const char kLiterals[] = "abcXYZ =:";
    std::string format;
    std::vector<size_t> widths;  // per format byte: the width of a field starting there, or 0
    for (int n = in.byte() % 12; n > 0; --n) {
        const uint8_t token = in.byte();
        if (token % 4 == 0) {
            format += '&';
        } else if (token % 4 == 1) {
            format += '!';
        } else if (token % 4 == 2) {
            format += '\\' + std::string(token / 4 % 5, ' ') + '\\';
        } else {
            format += kLiterals[token / 4 % (sizeof kLiterals - 1)];
        }
    }
    const bool has_field = format.find_first_of("&!\\") != std::string::npos;
    string_desc* f = string_from_bytes(format.data(), int32_t(format.size()));
    int32_t at = 0;
    for (int n = in.byte() % 4 + 1; n > 0; --n) {
        const std::string value = in.text(12);
        // The model of one call.
        std::string expected;
        size_t i = static_cast<size_t>(at);
        for (; i < format.size() && !std::strchr("&!\\", format[i]); ++i) expected += format[i];
        if (i < format.size()) {
            if (format[i] == '&') {
                expected += value, ++i;
            } else if (format[i] == '!') {
                expected += value.empty() ? ' ' : value[0], ++i;
            } else {
                const size_t width = format.find('\\', i + 1) - i + 1;
                expected += (value + std::string(width, ' ')).substr(0, width), i += width;
            }
            for (; i < format.size() && !std::strchr("&!\\", format[i]); ++i) expected += format[i];
        }
        string_desc* out = string_new(0, false);
        const int32_t next =
            print_using_string(f, at, out, string_from_bytes(value.data(), int32_t(value.size())));
        const int32_t error = take_error();
        if (!has_field) {
            FUZZ_CHECK(error == 5, "a format without fields gave error %d", error);
            string_free(out);
            return;
        }
        FUZZ_CHECK(error == 0, "string model: error %d", error);
        FUZZ_CHECK(text_of(out) == expected, "string model: \"%s\", expected \"%s\"",
                   text_of(out).c_str(), expected.c_str());
        const int32_t expected_next = i >= format.size() ? 0 : int32_t(i);
        FUZZ_CHECK(next == expected_next, "string model: position %d, expected %d", next,
                   expected_next);
        string_free(out);
        at = next;
    }
}

}  // namespace

// Layout: one byte (bit 7: the string model; bits 0-2: values), then the format, the values
// and the statement's ending.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = (fuzz_reset_runtime(), true);
    (void)ready;
    FuzzBytes in(data, size);
    const int32_t mark = temp_top;
    const uint8_t head = in.byte();
    if (head & 0x80) {
        check_string_model(in);
    } else {
        std::string format = without_bells(in.text(64));
        // Now and then one character repeated: a long run of #, commas or ^.
        if (head & 0x40 && !format.empty()) format.append(size_t(in.byte()) * 16, format.back());
        string_desc* f = string_from_bytes(format.data(), int32_t(format.size()));
        std::vector<Value> values;
        for (int n = head % 8 + 1; n > 0; --n) values.push_back(value_from(in));
        int32_t at = 0;
        for (const Value& v : values) {
            at = checked_call(f, v, at);
            if (at < 0) break;
        }
        print_statement(f, values, in.byte());
    }
    string_release_temps(mark, 0);
    errors_reset_for_tests();
    return 0;
}
