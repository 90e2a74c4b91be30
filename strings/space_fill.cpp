// SPACE$ and STRING$: a temporary of n equal bytes.
#include <cstring>

#include "strings/strings.h"

// STRING$(n, code): a negative count gives an empty string.
string_desc* string_fill(int32_t n, uint8_t code) {
    string_desc* s = string_new(n < 0 ? 0 : n, true);
    if (s->len > 0) std::memset(s->chars, code, size_t(s->len));
    return s;
}

// SPACE$(n).
string_desc* string_space(int32_t n) { return string_fill(n, ' '); }
