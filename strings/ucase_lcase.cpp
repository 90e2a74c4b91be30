// UCASE$ and LCASE$: ASCII letters only; bytes 128 to 255 never change.
#include "strings/private/string_parts.h"

namespace {

// Converted in place when s is a writable temporary, otherwise in a copy.
template <typename Convert>
string_desc* convert_case(string_desc* s, Convert convert) {
    if (s->len == 0) return s;
    string_desc* result = is_writable_temp(s) ? s : writable_copy(s);
    for (int32_t i = 0; i < result->len; ++i) result->chars[i] = convert(result->chars[i]);
    return result;
}

}  // namespace

// UCASE$: 'a' to 'z' lose bit 5.
string_desc* string_ucase(string_desc* s) { return convert_case(s, upper_ascii); }

// LCASE$: 'A' to 'Z' gain bit 5.
string_desc* string_lcase(string_desc* s) { return convert_case(s, lower_ascii); }
