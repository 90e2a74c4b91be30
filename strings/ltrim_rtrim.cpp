// LTRIM$ and RTRIM$: leading or trailing spaces (byte 32 only; tabs stay).
#include "strings/private/string_parts.h"

// LTRIM$: returned unchanged when it does not start with a space.
string_desc* string_ltrim(string_desc* s) {
    int32_t skip = 0;
    while (skip < s->len && s->chars[skip] == ' ') ++skip;
    if (skip == 0) return s;
    return take_part(s, skip, s->len - skip);
}

// RTRIM$: returned unchanged when it does not end with a space.
string_desc* string_rtrim(string_desc* s) {
    int32_t keep = s->len;
    while (keep > 0 && s->chars[keep - 1] == ' ') --keep;
    if (keep == s->len) return s;
    return take_part(s, 0, keep);
}
