// The string functions against a small model on std::string: random chains of LEFT$, RIGHT$,
// MID$, INSTR, the case and trim functions, concatenation, comparison, STRING$ and the MID$
// statement, on variables and temporaries alike.
#include <algorithm>

#include "fuzz/fuzz_support.h"
#include "strings/strings.h"

namespace {

// Few enough that two random picks often name the same variable, so one descriptor also serves as
// both operands, as in a$ + a$.
constexpr int kVariables = 3;
// The longest string a chain may build. A string may hold 2^31 - 1 bytes, and a variable
// concatenated with itself doubles at every step: unbounded, a run of 64 steps would ask for
// 2^64 bytes. The bound belongs to this target, which explores the functions, not the stores.
constexpr size_t kLongestBuilt = size_t(1) << 20;

// The model of each function, written from the rules the runtime documents.
std::string model_mid(const std::string& s, int32_t start, int32_t n, bool count_given) {
    // Worked in 64 bits, so 1 - first cannot overflow for any 32-bit start.
    const int64_t length = static_cast<int64_t>(s.size());
    int64_t first = start, count = n;
    if (count_given) {
        // Positions before the first character still use up the count: start -1 with count 4
        // covers -1, 0, 1 and 2, so "abcdef" gives "ab". Without a count, a start below 1 simply
        // gives the whole string.
        if (first <= 0) {
            count -= 1 - first;
            first = 1;
        }
        if (count <= 0 || first > length) return "";
        count = std::min(count, length - first + 1);
    } else {
        first = std::max<int64_t>(first, 1);
        count = length - first + 1;
        if (count <= 0) return "";
    }
    return s.substr(static_cast<size_t>(first - 1), static_cast<size_t>(count));
}

// The order of the tests settles the overlaps. An empty s gives 0 even when find is empty too. An
// empty find gives 0 for a start below 1 but otherwise the start itself, provided that lies within
// s. A non-empty find with a start below 1 is searched for from the first character.
int32_t model_instr(int32_t start, const std::string& s, const std::string& find, bool given) {
    if (!given) start = 1;
    if (s.empty()) return 0;
    if (start <= 0) {
        start = 1;
        if (find.empty()) return 0;
    }
    if (start > static_cast<int32_t>(s.size())) return 0;
    if (find.empty()) return start;
    const size_t at = s.find(find, static_cast<size_t>(start - 1));
    return at == std::string::npos ? 0 : static_cast<int32_t>(at + 1);
}

// Overwrites in place and never changes the length of d: the count is cut to what is left of both
// d and src, so as many bytes go in as come out.
void model_mid_assign(std::string& d, int32_t start, int32_t n, const std::string& src,
                      bool count_given) {
    int64_t count = count_given ? n : static_cast<int64_t>(src.size());
    int64_t first = start, skip = 0;
    // A start before the string drops the source bytes that would land there. With d "abcdef",
    // start -1, count 4 and src "WXYZ", skip is 2 and count becomes 2, giving "YZcdef".
    if (first <= 0) {
        skip = 1 - first;
        count -= skip;
        first = 1;
    }
    const int64_t length = static_cast<int64_t>(d.size());
    if (count <= 0 || first > length) return;
    count = std::min(count, length - first + 1);
    // A given count may exceed the source, so skip can pass its end while count is still positive;
    // substr would then throw.
    if (skip >= static_cast<int64_t>(src.size())) return;
    count = std::min(count, static_cast<int64_t>(src.size()) - skip);
    d.replace(static_cast<size_t>(first - 1), static_cast<size_t>(count),
              src.substr(static_cast<size_t>(skip), static_cast<size_t>(count)));
}

// Only the ASCII letters change, by their 0x20 bit; bytes from 128 up stay as they are.
std::string model_case(std::string s, bool upper) {
    for (char& c : s) {
        if (upper && c >= 'a' && c <= 'z') c = static_cast<char>(c & ~0x20);
        if (!upper && c >= 'A' && c <= 'Z') c = static_cast<char>(c | 0x20);
    }
    return s;
}

// Only spaces are trimmed, not tabs or line ends; an empty or all-space string gives "".
std::string model_trim(const std::string& s, bool left) {
    if (left) {
        const size_t first = s.find_first_not_of(' ');
        return first == std::string::npos ? "" : s.substr(first);
    }
    const size_t last = s.find_last_not_of(' ');
    return last == std::string::npos ? "" : s.substr(0, last + 1);
}

int32_t model_compare(const std::string& a, const std::string& b) {
    // The result is reduced to -1, 0 or 1 because the caller checks for the exact number, not just
    // the sign.
    const int c = a.compare(b);  // char_traits<char> compares as unsigned bytes
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

// runtime[i] and model[i] must hold the same bytes after every step; an operation that changes one
// has to change the other.
struct Strings {
    string_desc* runtime[kVariables];
    std::string model[kVariables];
};

// An operand: a variable itself, or a temporary copy of it (functions may change those in place).
string_desc* operand(Strings& s, int index, bool temporary) {
    string_desc* v = s.runtime[index];
    if (!temporary) return v;
    string_desc* copy = string_new(v->len, true);
    std::copy(v->chars, v->chars + v->len, copy->chars);
    return copy;
}

// Takes five bytes for every operation, even those that ignore some of them. op % 12 picks the
// function, bit 7 temporary operands, and bit 6 whether INSTR gets a start or the MID$ statement a
// count. String results fall through to the shared check and are stored in variable b; the other
// cases check for themselves and return.
void one_operation(Strings& s, FuzzBytes& in) {
    const uint8_t op = in.byte();
    const int a = in.byte() % kVariables, b = in.byte() % kVariables;
    const bool temp = op & 0x80;
    const int32_t n = in.small(), m = in.small();
    std::string expected;
    string_desc* result = nullptr;
    switch (op % 12) {
        case 0:
            result = string_left(operand(s, a, temp), n);
            // A negative n must become 0 before the cast, or it would turn into a huge size and
            // keep the whole string.
            expected = s.model[a].substr(0, static_cast<size_t>(std::clamp<int32_t>(n, 0, 1 << 30)));
            break;
        case 1: {
            result = string_right(operand(s, a, temp), n);
            // With n 3 on "hello", keep is 3 and the text starts at offset 2: "llo".
            const size_t keep = std::min(s.model[a].size(), size_t(std::max(n, 0)));
            expected = s.model[a].substr(s.model[a].size() - keep);
            break;
        }
        case 2:
        case 3:
            result = string_mid(operand(s, a, temp), n, m, op % 12 == 2);
            expected = model_mid(s.model[a], n, m, op % 12 == 2);
            break;
        case 4: {
            const bool given = op & 0x40;
            const int32_t got = string_instr(n, operand(s, a, temp), operand(s, b, temp), given);
            FUZZ_CHECK(got == model_instr(n, s.model[a], s.model[b], given), "INSTR(%d) = %d", n,
                       got);
            return;
        }
        case 5:
        case 6:
            result = op % 12 == 5 ? string_ucase(operand(s, a, temp)) : string_lcase(operand(s, a, temp));
            expected = model_case(s.model[a], op % 12 == 5);
            break;
        case 7:
        case 8:
            result = op % 12 == 7 ? string_ltrim(operand(s, a, temp)) : string_rtrim(operand(s, a, temp));
            expected = model_trim(s.model[a], op % 12 == 7);
            break;
        case 9:
            // Concatenation is the only operation here that can lengthen a variable, so this one
            // test bounds the whole chain.
            if (s.model[a].size() + s.model[b].size() > kLongestBuilt) return;
            result = string_concat(operand(s, a, temp), operand(s, b, temp));
            expected = s.model[a] + s.model[b];
            break;
        case 10: {
            const int32_t got = string_compare(operand(s, a, temp), operand(s, b, temp));
            FUZZ_CHECK(got == model_compare(s.model[a], s.model[b]), "compare = %d", got);
            // Equality is tested on the variables themselves, whichever operands the comparison
            // had.
            FUZZ_CHECK((string_equal(s.runtime[a], s.runtime[b]) != 0) == (s.model[a] == s.model[b]),
                       "equal");
            return;
        }
        default: {
            const std::string source = in.text(12);
            const bool given = op & 0x40;
            string_mid_assign(s.runtime[a], n, m,
                              string_from_bytes(source.data(), static_cast<int32_t>(source.size())),
                              given);
            // Both sides are changed in place, so nothing is assigned to variable b.
            model_mid_assign(s.model[a], n, m, source, given);
            FUZZ_CHECK(text_of(s.runtime[a]) == s.model[a], "MID$ statement");
            return;
        }
    }
    FUZZ_CHECK(text_of(result) == expected, "operation %d gave \"%s\", model \"%s\"", op % 12,
               text_of(result).c_str(), expected.c_str());
    // The result goes back into a variable, as an assignment would, so chains grow and shrink.
    string_assign(s.runtime[b], result);
    // expected was built before either side was overwritten, so this holds even when a and b are
    // the same variable.
    s.model[b] = expected;
}

}  // namespace

// The runtime starts afresh for every input, so a failure depends on that input's bytes alone.
// They give three starting texts of up to 40 bytes, then the operations.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_reset_runtime();
    FuzzBytes in(data, size);
    Strings s;
    for (int i = 0; i < kVariables; ++i) {
        s.runtime[i] = string_new(0, false);
        s.model[i] = in.text(40);
        string_assign(s.runtime[i], string_from_bytes(s.model[i].data(),
                                                      static_cast<int32_t>(s.model[i].size())));
    }
    for (int step = 0; step < 64 && !in.empty(); ++step) {
        // Releasing to this mark after each step covers the operations that return early as well,
        // so temporaries do not pile up over the 64 steps.
        const int32_t mark = temp_top;
        one_operation(s, in);
        string_release_temps(mark, 0);
        // Compares every variable, not just the one assigned, to catch a function that changes its
        // source: LEFT$ on a variable must leave that variable whole.
        for (int i = 0; i < kVariables; ++i) {
            FUZZ_CHECK(text_of(s.runtime[i]) == s.model[i], "variable %d drifted", i);
        }
    }
    return 0;
}
