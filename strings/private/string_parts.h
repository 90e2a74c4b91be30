// Helpers of the string functions: writable temporaries, consuming arguments, taking parts.
#pragma once

#include <cstdint>

#include "strings/strings.h"

// ASCII case: only 'a' to 'z' and 'A' to 'Z' change (bit 5); bytes 128 to 255 never do.
inline uint8_t upper_ascii(uint8_t c) { return c >= 'a' && c <= 'z' ? uint8_t(c & ~0x20) : c; }
inline uint8_t lower_ascii(uint8_t c) { return c >= 'A' && c <= 'Z' ? uint8_t(c | 0x20) : c; }

// Its characters belong to it alone, so they may be changed or cut in place.
inline bool is_writable_temp(const string_desc* s) {
    return s->is_temp && !s->is_fixed && !s->is_readonly && !s->in_cmem;
}

// Frees an argument that was a temporary, once the result exists.
inline void consume(string_desc* s) {
    if (s->is_temp) string_free(s);
}

// Bytes from .. from + n - 1 (0-based) of s: cut in place when s is a writable temporary,
// otherwise a new temporary copy, consuming s.
string_desc* take_part(string_desc* s, int32_t from, int32_t n);

// A new temporary copy of s that may be changed in place; consumes s.
string_desc* writable_copy(string_desc* s);
