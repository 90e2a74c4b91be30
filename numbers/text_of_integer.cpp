// STR$ of the integer types: a leading space in place of a plus sign, then the digits.
#include <cinttypes>
#include <cstdio>

#include "numbers/numbers.h"
#include "strings/strings.h"

namespace {

// The value formatted straight into a temporary asked for with `width` characters, then
// shortened to the characters written; each width is the longest text of its type, and the NUL
// lands in the spare bytes the string space leaves behind every new string.
string_desc* integer_text(int32_t width, const char* format, auto value) {
    string_desc* result = string_new(width, true);
    result->len = std::snprintf(reinterpret_cast<char*>(result->chars),
                                static_cast<size_t>(width) + 1, format, value);
    return result;
}

}  // namespace

// STR$ of an 8-bit signed value, widened with its sign.
string_desc* text_of_int8(int8_t value) { return integer_text(4, "% i", int{value}); }
// STR$ of an 8-bit unsigned value, widened with zeros.
string_desc* text_of_uint8(uint8_t value) { return integer_text(4, " %u", unsigned{value}); }
// STR$ of an INTEGER.
string_desc* text_of_int16(int16_t value) { return integer_text(6, "% i", int{value}); }
// STR$ of a 16-bit unsigned value.
string_desc* text_of_uint16(uint16_t value) { return integer_text(6, " %u", unsigned{value}); }
// STR$ of a LONG.
string_desc* text_of_int32(int32_t value) { return integer_text(11, "% i", value); }
// STR$ of a 32-bit unsigned value.
string_desc* text_of_uint32(uint32_t value) { return integer_text(11, " %u", value); }
// STR$ of a 64-bit signed value.
string_desc* text_of_int64(int64_t value) { return integer_text(20, "% " PRIi64, value); }
// STR$ of a 64-bit unsigned value.
string_desc* text_of_uint64(uint64_t value) { return integer_text(21, " %" PRIu64, value); }
