// INSTR: the position of one string inside another.
#include <cstring>

#include "strings/strings.h"

namespace {

// First occurrence of find in s at 0-based position `from` or later, or -1. A search for the
// first byte, then a block comparison of the rest.
int64_t find_from(const string_desc* s, const string_desc* find, int64_t from) {
    const uint8_t* last = s->chars + (s->len - find->len);  // the last place find fits
    const uint8_t* at = s->chars + from;
    while (at <= last) {
        const void* hit = std::memchr(at, find->chars[0], size_t(last - at) + 1);
        if (!hit) return -1;
        at = static_cast<const uint8_t*>(hit);
        if (std::memcmp(at + 1, find->chars + 1, size_t(find->len) - 1) == 0) return at - s->chars;
        ++at;
    }
    return -1;
}

}  // namespace

// INSTR([start,] s, find): 1-based position, 0 when not found.
int32_t string_instr(int32_t start, string_desc* s, string_desc* find, bool start_given) {
    if (!start_given) start = 1;
    if (s->len == 0) return 0;
    if (start <= 0) {
        start = 1;
        if (find->len == 0) return 0;
    }
    if (start > s->len) return 0;
    if (find->len == 0) return start;
    if (int64_t(start) + find->len - 1 > s->len) return 0;
    int64_t found = find_from(s, find, start - 1);
    return found < 0 ? 0 : int32_t(found + 1);
}
