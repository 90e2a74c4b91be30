// LSET and RSET: assignment into a fixed-length or FIELD string, keeping its length.
#include <cstring>

#include "errors/errors.h"
#include "strings/private/stores.h"

namespace {

// Copies the first bytes of s (as many as fit) to d at `at`; the rest of d becomes spaces.
void place(string_desc* d, const string_desc* s, bool at_end) {
    int32_t n = s->len < d->len ? s->len : d->len;
    int32_t pad = d->len - n;
    uint8_t* to = d->chars + (at_end ? pad : 0);
    if (n > 0 && to != s->chars) std::memmove(to, s->chars, size_t(n));
    if (pad > 0) std::memset(at_end ? d->chars : d->chars + n, ' ', size_t(pad));
    if (d->field_link) store_field_link(d);
}

}  // namespace

// LSET d = s: left-justified, padded with spaces on the right.
void string_lset(string_desc* d, string_desc* s) {
    if (pending_error) return;
    place(d, s, false);
}

// RSET d = s: right-justified, padded with spaces on the left.
void string_rset(string_desc* d, string_desc* s) {
    if (pending_error) return;
    place(d, s, true);
}
