// PRINT USING: the core that walks the format for one value, and one entry per value type.
#include <algorithm>
#include <cstdint>
#include <string>

#include "errors/errors.h"
#include "numbers/numbers.h"
#include "numbers/private/print_using_core.h"
#include "strings/strings.h"

namespace {

constexpr int32_t kIllegalFunctionCall = 5;
constexpr int32_t kTypeMismatch = 13;
constexpr int32_t kOutOfStringSpace = 14;

// The call's text, appended to the destination once at the end (or before an error). Kept
// for the process so that its capacity is reused.
std::string using_output;

void append_output(string_desc* destination) {
    if (using_output.empty()) return;
    // Text no string can hold (a huge & value with more text around it) is refused whole.
    if (using_output.size() > size_t{INT32_MAX} - size_t(destination->len)) {
        using_output.clear();
        runtime_error(kOutOfStringSpace);
        return;
    }
    string_desc* piece =
        string_from_bytes(using_output.data(), static_cast<int32_t>(using_output.size()));
    string_assign(destination, string_concat(destination, piece));
    using_output.clear();
}

int32_t finish(string_desc* destination, int32_t next) {
    append_output(destination);
    return pending_error ? 0 : next;
}

int32_t fail(string_desc* destination, int32_t error) {
    append_output(destination);
    runtime_error(error);
    return 0;
}

void append_string_field(const uint8_t* format, int32_t at, int32_t field_length,
                         const string_desc* text) {
    const auto* chars = reinterpret_cast<const char*>(text->chars);
    const size_t len = text->len > 0 ? static_cast<size_t>(text->len) : 0;
    if (format[at] == '&') {
        using_output.append(chars, len);
    } else if (format[at] == '!') {
        using_output.push_back(len > 0 ? chars[0] : ' ');
    } else {
        const size_t shown = std::min(len, static_cast<size_t>(field_length));
        using_output.append(chars, shown);
        using_output.append(static_cast<size_t>(field_length) - shown, ' ');
    }
}

int32_t numeric_entry(string_desc* format, int32_t position, string_desc* destination,
                      bool readable) {
    if (!readable) {
        runtime_error(kIllegalFunctionCall);
        return 0;
    }
    return print_using_core(format, position, destination, nullptr);
}

}  // namespace

// Literal text is copied up to the next field; the value goes into the first field met, then
// literal text up to the following field, whose position is returned. A pass over the whole
// format (from wherever it started) that meets no field is error 5, so no start loops.
int32_t print_using_core(string_desc* format, int32_t start, string_desc* destination,
                         string_desc* text) {
    using_output.clear();
    const int32_t length = format ? format->len : 0;
    if (length <= 0) return fail(destination, kIllegalFunctionCall);
    const uint8_t* f = format->chars;
    const int32_t first = start > 0 && start < length ? start : 0;
    int32_t q = first;
    bool placed = false, wrapped = false;
    for (;;) {
        if (wrapped && !placed && q >= first) return fail(destination, kIllegalFunctionCall);
        const NumericField field = scan_numeric_field(f, length, q);
        if (field.found()) {
            if (placed) return finish(destination, q);
            if (text) return fail(destination, kTypeMismatch);
            format_numeric_field(f, length, q, using_output);
            placed = true;
            q = field.end;
        } else if (int32_t n = string_field_length(f, length, q)) {
            if (placed) return finish(destination, q);
            if (!text) return fail(destination, kTypeMismatch);
            append_string_field(f, q, n, text);
            placed = true;
            q += n;
        } else {
            if (f[q] == '_' && q + 1 < length) ++q;
            using_output.push_back(static_cast<char>(f[q++]));
            if (q < length) continue;
            if (placed) return finish(destination, 0);
            q = 0;
            wrapped = true;
            continue;
        }
        if (q >= length) return finish(destination, 0);
    }
}

// PRINT USING of a 64-bit signed value (narrower signed types are widened to it).
int32_t print_using_int64(string_desc* format, int64_t value, int32_t position,
                          string_desc* destination) {
    if (pending_error) return 0;
    digits_of_int64(value);
    return print_using_core(format, position, destination, nullptr);
}

// PRINT USING of a 64-bit unsigned value.
int32_t print_using_uint64(string_desc* format, uint64_t value, int32_t position,
                           string_desc* destination) {
    if (pending_error) return 0;
    digits_of_uint64(value);
    return print_using_core(format, position, destination, nullptr);
}

// PRINT USING of a SINGLE: its exact value as a double, exponent letter E.
int32_t print_using_single(string_desc* format, float value, int32_t position,
                           string_desc* destination) {
    if (pending_error) return 0;
    return numeric_entry(format, position, destination, digits_of_double(value, 'E'));
}

// PRINT USING of a DOUBLE, exponent letter D.
int32_t print_using_double(string_desc* format, double value, int32_t position,
                           string_desc* destination) {
    if (pending_error) return 0;
    return numeric_entry(format, position, destination, digits_of_double(value, 'D'));
}

// PRINT USING of an extended value, exponent letter F.
int32_t print_using_extended(string_desc* format, long double value, int32_t position,
                             string_desc* destination) {
    if (pending_error) return 0;
    return numeric_entry(format, position, destination, digits_of_extended(value));
}

// PRINT USING of a string: &, ! and \ \ fields take it; a numeric field is error 13.
int32_t print_using_string(string_desc* format, int32_t position, string_desc* destination,
                           string_desc* value) {
    if (pending_error) return 0;
    return print_using_core(format, position, destination, value ? value : empty_string);
}
