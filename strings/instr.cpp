// INSTR: the position of one string inside another, found in time linear in both lengths.
#include <cstddef>
#include <cstring>

#include "strings/strings.h"

namespace {

// The two-way search of Crochemore and Perrin: the pattern is cut at a critical position into
// a left and a right part; the right part is matched left to right and, when it matches, the
// left part right to left. Shifts never go back, so a search costs at most about 2n byte
// comparisons with no table at all, where a byte-by-byte retry at every position costs n x m
// on periodic text (a 300 KB pattern of repeats in a text of the same repeats).

// Start (less one) and period of the maximal suffix of x, under the byte order or its reverse.
ptrdiff_t maximal_suffix(const uint8_t* x, ptrdiff_t m, bool reversed, ptrdiff_t* period) {
    ptrdiff_t suffix = -1, j = 0, k = 1, p = 1;
    while (j + k < m) {
        const uint8_t a = x[j + k], b = x[suffix + k];
        if (a == b) {
            if (k == p) {
                j += p;
                k = 1;
            } else {
                ++k;
            }
        } else if ((a < b) != reversed) {
            j += k;
            k = 1;
            p = j - suffix;
        } else {
            suffix = j;
            j = suffix + 1;
            k = p = 1;
        }
    }
    *period = p;
    return suffix;
}

struct Factorization {
    ptrdiff_t left_end;  // last index of the left part, -1 when it is empty
    ptrdiff_t period;    // the pattern's period when periodic, else a safe shift
    bool periodic;       // the left part repeats in the right: matched bytes can be remembered
};

Factorization factorize(const uint8_t* x, ptrdiff_t m) {
    ptrdiff_t p = 0, q = 0;
    const ptrdiff_t i = maximal_suffix(x, m, false, &p);
    const ptrdiff_t j = maximal_suffix(x, m, true, &q);
    Factorization f = i > j ? Factorization{i, p, false} : Factorization{j, q, false};
    f.periodic = std::memcmp(x, x + f.period, size_t(f.left_end + 1)) == 0;
    if (!f.periodic) {
        const ptrdiff_t left = f.left_end + 1, right = m - f.left_end - 1;
        f.period = (left > right ? left : right) + 1;
    }
    return f;
}

// Index of the first occurrence of x (m >= 2 bytes) in y (n bytes), or -1.
ptrdiff_t two_way_find(const uint8_t* y, ptrdiff_t n, const uint8_t* x, ptrdiff_t m) {
    const Factorization f = factorize(x, m);
    const ptrdiff_t ell = f.left_end;
    ptrdiff_t memory = -1;  // x[0 .. memory] is known to match at this shift (periodic only)
    ptrdiff_t at = 0;
    while (at <= n - m) {
        ptrdiff_t i = (ell > memory ? ell : memory) + 1;
        // Nothing is remembered: skip straight to the next place the right part's first byte
        // occurs, as each mismatch on that byte would only shift by one.
        if (i == ell + 1 && x[i] != y[at + i]) {
            const void* hit = std::memchr(y + at + i + 1, x[i], size_t(n - m - at));
            if (!hit) return -1;
            at = static_cast<const uint8_t*>(hit) - y - i;
            memory = -1;
        }
        while (i < m && x[i] == y[at + i]) ++i;
        if (i < m) {
            at += i - ell;
            memory = -1;
            continue;
        }
        i = ell;
        while (i > memory && x[i] == y[at + i]) --i;
        if (i <= memory) return at;
        at += f.period;
        memory = f.periodic ? m - f.period - 1 : -1;
    }
    return -1;
}

// First occurrence of find in s at 0-based position `from` or later, or -1.
int64_t find_from(const string_desc* s, const string_desc* find, int64_t from) {
    const uint8_t* text = s->chars + from;
    const ptrdiff_t n = s->len - from, m = find->len;
    if (m == 1) {
        const void* hit = std::memchr(text, find->chars[0], size_t(n));
        return hit ? static_cast<const uint8_t*>(hit) - s->chars : -1;
    }
    const ptrdiff_t found = two_way_find(text, n, find->chars, m);
    return found < 0 ? -1 : from + found;
}

}  // namespace

// INSTR([start,] s, find): 1-based position, 0 when not found.
int32_t string_instr(int32_t start, string_desc* s, string_desc* find, bool start_given) {
    if (!start_given) start = 1;
    if (s->len == 0) return 0;
    if (start <= 0) {
        start = 1;
        if (find->len == 0) return 0;
    }
    if (start > s->len) return 0;
    if (find->len == 0) return start;
    if (int64_t(start) + find->len - 1 > s->len) return 0;
    int64_t found = find_from(s, find, start - 1);
    return found < 0 ? 0 : int32_t(found + 1);
}
