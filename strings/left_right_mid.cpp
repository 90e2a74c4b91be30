// LEFT$, RIGHT$ and the MID$ function: counts and positions are clipped, never an error.
#include <algorithm>

#include "strings/private/string_parts.h"

namespace {

// A window of a string, 1-based; n 0 means empty.
struct Window {
    int64_t start;
    int64_t n;
};

// MID$(s, start, n): a start of 0 or less keeps the window's right edge.
Window mid_window_with_count(int64_t length, int64_t start, int64_t n) {
    if (start <= 0) {
        n -= 1 - start;
        start = 1;
    }
    if (n <= 0 || start > length) return {1, 0};
    return {start, std::min(n, length - start + 1)};
}

// MID$(s, start): everything from start on.
Window mid_window_to_end(int64_t length, int64_t start) {
    if (start <= 0) start = 1;
    int64_t n = length - start + 1;
    return n <= 0 ? Window{1, 0} : Window{start, n};
}

}  // namespace

// LEFT$: the first n bytes.
string_desc* string_left(string_desc* s, int32_t n) {
    n = std::clamp(n, 0, s->len);
    if (n == s->len) return s;
    return take_part(s, 0, n);
}

// RIGHT$: the last n bytes.
string_desc* string_right(string_desc* s, int32_t n) {
    n = std::clamp(n, 0, s->len);
    if (n == s->len) return s;
    return take_part(s, s->len - n, n);
}

// MID$ function: n bytes from position start, or all of them from there without a count.
string_desc* string_mid(string_desc* s, int32_t start, int32_t n, bool count_given) {
    Window w =
        count_given ? mid_window_with_count(s->len, start, n) : mid_window_to_end(s->len, start);
    if (w.start == 1 && w.n == s->len) return s;
    return take_part(s, int32_t(w.start - 1), int32_t(w.n));
}
