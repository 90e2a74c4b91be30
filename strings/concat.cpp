// a + b: string concatenation.
#include <cstring>

#include "errors/errors.h"
#include "strings/private/stores.h"
#include "strings/private/string_parts.h"

namespace {

// A writable temporary that is the last string of the space may take b into the bytes its
// allocation already holds (its spare bytes, or what LEFT$ cut off): number text + " " in a
// PRINT, or a chain a + b + c, then allocates nothing. Those bytes belong to no live string.
bool appended_in_place(string_desc* a, const string_desc* b) {
    const StringSpace& space = string_space_store;
    if (!is_writable_temp(a) || a->home_index != space.list.count - 1) return false;
    if (string_space_end_of(a) + b->len > space.used) return false;
    std::memcpy(a->chars + a->len, b->chars, size_t(b->len));
    a->len += b->len;
    return true;
}

}  // namespace

// An empty operand returns the other one unchanged (it may be a variable: string_assign then
// copies it). A result longer than a string can be is the string space running out.
string_desc* string_concat(string_desc* a, string_desc* b) {
    if (b->len == 0) return a;
    if (a->len == 0) return b;
    int64_t length = int64_t(a->len) + b->len;
    if (length > INT32_MAX) {
        runtime_error(512);
        return a;
    }
    if (b != a && appended_in_place(a, b)) {
        consume(b);
        return a;
    }
    string_desc* result = string_new(int32_t(length), true);
    std::memcpy(result->chars, a->chars, size_t(a->len));
    std::memcpy(result->chars + a->len, b->chars, size_t(b->len));
    consume(a);
    if (b != a) consume(b);  // one temporary passed twice is freed once
    return result;
}
