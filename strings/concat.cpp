// a + b: string concatenation.
#include <cstring>

#include "errors/errors.h"
#include "strings/private/string_parts.h"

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
    string_desc* result = string_new(int32_t(length), true);
    std::memcpy(result->chars, a->chars, size_t(a->len));
    std::memcpy(result->chars + a->len, b->chars, size_t(b->len));
    consume(a);
    consume(b);
    return result;
}
