// The MID$ statement: overwrites part of a string in place; its length never changes.
#include <algorithm>
#include <cstring>

#include "errors/errors.h"
#include "strings/strings.h"

// MID$(dest, start[, n]) = src. A start of 0 or less drops that many leading source bytes.
void string_mid_assign(string_desc* dest, int32_t start, int32_t n, string_desc* src,
                       bool count_given) {
    if (pending_error) return;
    if (dest == empty_string) return;
    int64_t count = count_given ? n : src->len;
    int64_t at = start;
    int64_t skip = 0;
    if (at <= 0) {
        skip = 1 - at;
        count -= skip;
        at = 1;
    }
    if (count <= 0 || at > dest->len) return;
    count = std::min(count, dest->len - at + 1);
    if (skip >= src->len) return;
    count = std::min(count, src->len - skip);
    uint8_t* to = dest->chars + (at - 1);
    const uint8_t* from = src->chars + skip;
    if (to != from) std::memmove(to, from, size_t(count));
}
