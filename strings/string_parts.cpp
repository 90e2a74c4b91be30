// Cutting a part out of a string: in place on a writable temporary, otherwise as a copy.
#include "strings/private/string_parts.h"

#include <cstring>

namespace {

// The copy is made before the argument is consumed; string_new may compact the string space,
// so the argument's characters are read only after it.
string_desc* copy_part(string_desc* s, int32_t from, int32_t n) {
    string_desc* part = string_new(n, true);
    if (n > 0) std::memcpy(part->chars, s->chars + from, size_t(n));
    consume(s);
    return part;
}

}  // namespace

string_desc* take_part(string_desc* s, int32_t from, int32_t n) {
    if (!is_writable_temp(s)) return copy_part(s, from, n);
    s->chars += from;
    s->len = n;
    return s;
}

string_desc* writable_copy(string_desc* s) { return copy_part(s, 0, s->len); }
