// String comparison: = <> < > <= >= and the three-way forms, bytes compared as unsigned.
#include <cstring>

#include "strings/private/string_parts.h"

namespace {

int32_t truth(bool condition) { return condition ? -1 : 0; }

int32_t sign(int value) { return (value > 0) - (value < 0); }

// On an equal common part the shorter string sorts first.
int32_t by_length(const string_desc* a, const string_desc* b) {
    return (a->len > b->len) - (a->len < b->len);
}

}  // namespace

int32_t string_compare(string_desc* a, string_desc* b) {
    int32_t common = a->len < b->len ? a->len : b->len;
    int order = common > 0 ? std::memcmp(a->chars, b->chars, size_t(common)) : 0;
    return order != 0 ? sign(order) : by_length(a, b);
}

// Only 'A' to 'Z' are folded; every other byte compares as it is.
int32_t string_compare_nocase(string_desc* a, string_desc* b) {
    int32_t common = a->len < b->len ? a->len : b->len;
    for (int32_t i = 0; i < common; ++i) {
        uint8_t x = lower_ascii(a->chars[i]);
        uint8_t y = lower_ascii(b->chars[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    return by_length(a, b);
}

int32_t string_equal(string_desc* a, string_desc* b) {
    return truth(a->len == b->len &&
                 (a->len == 0 || std::memcmp(a->chars, b->chars, size_t(a->len)) == 0));
}

int32_t string_not_equal(string_desc* a, string_desc* b) { return ~string_equal(a, b); }
int32_t string_less(string_desc* a, string_desc* b) { return truth(string_compare(a, b) < 0); }
int32_t string_greater(string_desc* a, string_desc* b) { return truth(string_compare(a, b) > 0); }
int32_t string_less_equal(string_desc* a, string_desc* b) {
    return truth(string_compare(a, b) <= 0);
}
int32_t string_greater_equal(string_desc* a, string_desc* b) {
    return truth(string_compare(a, b) >= 0);
}
