// CHR$, ASC and LEN.
#include "errors/errors.h"
#include "strings/strings.h"

// CHR$: a one-byte temporary; codes outside 0 to 255 give an empty one and error 5.
string_desc* string_chr(int32_t code) {
    if (code < 0 || code > 255) {
        string_desc* empty = string_new(0, true);
        runtime_error(5);
        return empty;
    }
    string_desc* s = string_new(1, true);
    s->chars[0] = uint8_t(code);
    return s;
}

// ASC(s): the first byte; an empty string is error 5.
int32_t string_asc(string_desc* s) { return string_asc_at(s, 1); }

// ASC(s, position): the byte at a 1-based position; outside the string is error 5.
int32_t string_asc_at(string_desc* s, int32_t position) {
    if (position < 1 || position > s->len) {
        runtime_error(5);
        return 0;
    }
    return s->chars[position - 1];
}

// LEN(s).
int32_t string_len(string_desc* s) { return s->len; }
