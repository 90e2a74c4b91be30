// The string functions: results, clipping, errors, and which arguments they consume.
#include <chrono>
#include <functional>
#include <unordered_set>

#include "strings_fixture.h"

namespace {

using Function = std::function<string_desc*(string_desc*)>;

// The texts are plain C strings, so a row cannot hold an embedded NUL; tests that need one pass
// explicit lengths instead.
struct Case {
    const char* name;
    const char* argument;
    Function function;
    const char* result;
};

// Each row gets a fresh argument, because the function under test may change or consume it.
// Releasing back to the mark taken before the call drops the argument and result together, so rows
// do not pile up temporaries.
void expect_results(const Case* begin, const Case* end) {
    for (const Case* c = begin; c != end; ++c) {
        int32_t mark = temp_top;
        EXPECT_EQ(text(c->function(literal(c->argument))), c->result) << c->name;
        string_release_temps(mark, 0);
    }
}

}  // namespace

TEST_F(StringsTest, LeftRightAndMidClipCountsAndPositions) {
    // MID$ takes the window of positions start to start + n - 1 and keeps the part inside the
    // string: 0, 2 covers positions 0 and 1, so only "H" is left, and -1, 2 ends at 0 and gives
    // nothing. With the last argument false the count is ignored, which is why a count of 0 gives
    // "ELLO" in one row and "" in another. In the last row 3 + INT32_MAX does not fit in 32 bits,
    // so the end must not be computed by a wrapping addition.
    const Case cases[] = {
        {"LEFT$ 2", "HELLO", [](string_desc* s) { return string_left(s, 2); }, "HE"},
        {"LEFT$ negative", "HELLO", [](string_desc* s) { return string_left(s, -1); }, ""},
        {"LEFT$ past the end", "HELLO", [](string_desc* s) { return string_left(s, 9); }, "HELLO"},
        {"RIGHT$ len - 1", "HELLO", [](string_desc* s) { return string_right(s, s->len - 1); },
         "ELLO"},
        {"RIGHT$ negative", "HELLO", [](string_desc* s) { return string_right(s, -5); }, ""},
        {"RIGHT$ of empty", "", [](string_desc* s) { return string_right(s, 3); }, ""},
        {"MID$ 0, 2", "HELLO", [](string_desc* s) { return string_mid(s, 0, 2, true); }, "H"},
        {"MID$ -1, 2", "HELLO", [](string_desc* s) { return string_mid(s, -1, 2, true); }, ""},
        {"MID$ 6", "HELLO", [](string_desc* s) { return string_mid(s, 6, 0, false); }, ""},
        {"MID$ 2", "HELLO", [](string_desc* s) { return string_mid(s, 2, 0, false); }, "ELLO"},
        {"MID$ 0", "HELLO", [](string_desc* s) { return string_mid(s, 0, 0, false); }, "HELLO"},
        {"MID$ 2, 3", "HELLO", [](string_desc* s) { return string_mid(s, 2, 3, true); }, "ELL"},
        {"MID$ 4, 9", "HELLO", [](string_desc* s) { return string_mid(s, 4, 9, true); }, "LO"},
        {"MID$ 2, 0", "HELLO", [](string_desc* s) { return string_mid(s, 2, 0, true); }, ""},
        {"MID$ extreme start", "HELLO",
         [](string_desc* s) { return string_mid(s, INT32_MIN, INT32_MAX, true); }, ""},
        {"MID$ extreme count", "HELLO",
         [](string_desc* s) { return string_mid(s, 3, INT32_MAX, true); }, "LLO"},
    };
    expect_results(std::begin(cases), std::end(cases));
}

TEST_F(StringsTest, CaseTrimAndCharacterFunctions) {
    // Only the ASCII letters change case. The characters { and ` lie just outside a to z, [ and @
    // just outside A to Z, and the high bytes must pass through untouched. Trimming stops at the
    // first character that is not a space, so a tab protects the spaces behind it.
    const Case cases[] = {
        {"UCASE$", "abc XYZ \x80\xe9{`", string_ucase, "ABC XYZ \x80\xe9{`"},
        {"LCASE$", "ABC xyz \x80\xc9[@", string_lcase, "abc xyz \x80\xc9[@"},
        {"UCASE$ of empty", "", string_ucase, ""},
        {"LTRIM$", "  a b  ", string_ltrim, "a b  "},
        {"RTRIM$", "  a b  ", string_rtrim, "  a b"},
        {"LTRIM$ of spaces", "    ", string_ltrim, ""},
        {"RTRIM$ of spaces", "    ", string_rtrim, ""},
        {"LTRIM$ keeps tabs", "\t a", string_ltrim, "\t a"},
        {"RTRIM$ keeps tabs", "a \t", string_rtrim, "a \t"},
    };
    expect_results(std::begin(cases), std::end(cases));
}

// Shortening functions and case conversions work in place on writable temporaries; others
// get a copy and consume a temporary argument; an unchanged result is the argument itself.
TEST_F(StringsTest, FunctionsReuseOrConsumeTheirArgument) {
    // The text used below has spaces at both ends, letters of both cases and more than three
    // characters, so each of these functions has to change it and the unchanged-argument shortcut
    // cannot hide a missing copy.
    const Function functions[] = {
        [](string_desc* s) { return string_left(s, 3); },
        [](string_desc* s) { return string_right(s, 3); },
        [](string_desc* s) { return string_mid(s, 2, 3, true); },
        string_ucase,
        string_lcase,
        string_ltrim,
        string_rtrim,
    };
    for (size_t i = 0; i < std::size(functions); ++i) {
        const Function& f = functions[i];
        string_desc* writable = temporary(" mixed Case ");
        EXPECT_EQ(f(writable), writable) << "function " << i;

        string_desc* view = literal(" mixed Case ");
        string_desc* copy = f(view);
        EXPECT_NE(copy, view) << "function " << i;
        // This has to follow the call directly, since another release would replace the descriptor
        // remembered as the last one.
        EXPECT_EQ(last_released_descriptor(), view) << "function " << i;
        EXPECT_TRUE(copy->is_temp && !copy->is_readonly) << "function " << i;

        // A variable is neither a temporary nor free to be altered: the result may differ, but the
        // variable must keep its text.
        string_desc* v = variable(" mixed Case ");
        f(v);
        EXPECT_EQ(text(v), " mixed Case ") << "function " << i;
        string_release_temps(1, 0);
    }
    // Each call here keeps the whole string: counts of 5 and 99 cover all five characters, and
    // there are no spaces to trim. The result is then the variable itself, so a caller must not
    // treat every result as a new temporary it may write to.
    string_desc* v = variable("HELLO");
    EXPECT_EQ(string_left(v, 5), v);
    EXPECT_EQ(string_right(v, 99), v);
    EXPECT_EQ(string_mid(v, 1, 5, true), v);
    EXPECT_EQ(string_ltrim(v), v);
    EXPECT_EQ(string_rtrim(v), v);
}

TEST_F(StringsTest, ConcatenationWithAnEmptyOperandReturnsTheOtherOne) {
    string_desc* v = variable("var");
    string_desc* empty = literal("");
    EXPECT_EQ(string_concat(v, empty), v);
    // Returning the other operand leaves the empty temporary in its slot, so it lives until the
    // caller releases its temporaries.
    EXPECT_EQ(temp_list.slots[empty->temp_index], empty) << "the empty operand is not freed";
    EXPECT_EQ(string_concat(empty, v), v);

    string_desc* target = string_new(0, false);
    int32_t released = descriptor_pool.free_count;
    // The concatenation hands back v itself, so the assignment sees a variable as its source and
    // has to copy it. Taking over its bytes, or freeing it like a temporary, would destroy v; the
    // text checks and the unchanged free count rule out both.
    string_assign(target, string_concat(v, empty));
    EXPECT_EQ(text(target), "var");
    EXPECT_EQ(text(v), "var");
    EXPECT_EQ(descriptor_pool.free_count, released) << "assigning the variable frees nothing";
}

TEST_F(StringsTest, ConcatenationConsumesTemporaryOperands) {
    string_desc* a = temporary("AB");
    string_desc* b = literal("CD");
    string_desc* v = variable("EF");
    // The slot numbers are saved first because the concatenation releases both descriptors, after
    // which their fields no longer describe these operands.
    int32_t a_slot = a->temp_index;
    int32_t b_slot = b->temp_index;
    string_desc* ab = string_concat(a, b);
    EXPECT_EQ(text(ab), "ABCD");
    EXPECT_EQ(temp_list.slots[a_slot], kReleasedSlot);
    EXPECT_EQ(temp_list.slots[b_slot], kReleasedSlot);
    EXPECT_EQ(temp_list.slots[ab->temp_index], ab);
    // The first result is itself a temporary operand here, while v is a variable and must survive
    // the call.
    EXPECT_EQ(text(string_concat(ab, v)), "ABCDEF");
    EXPECT_EQ(text(v), "EF");
    string_release_temps(1, 0);
    EXPECT_EQ(temp_top, 1);
}

// A writable temporary at the end of the space takes the second operand into the bytes its
// allocation already holds; otherwise a new temporary is made.
TEST_F(StringsTest, ConcatenationAppendsInPlaceWhenTheAllocationHasRoom) {
    string_desc* number = temporary(" 42");
    string_desc* result = string_concat(number, literal(" "));
    EXPECT_EQ(result, number);
    EXPECT_EQ(text(result), " 42 ");
    // Releasing the topmost temporary lowers temp_top again, so after the append the number is
    // once more the last entry.
    EXPECT_EQ(temp_top, number->temp_index + 1) << "the literal was consumed";

    // Both appends return the same descriptor: the text grows from 4 to 6 to 8 characters without
    // a new string being made.
    string_desc* chain = string_concat(string_concat(result, literal("ab")), literal("cd"));
    EXPECT_EQ(chain, number);
    EXPECT_EQ(text(chain), " 42 abcd");

    static const std::string long_text(40, 'x');
    string_desc* full = string_concat(chain, literal(long_text));
    EXPECT_NE(full, chain) << "past the allocation: a new string";
    EXPECT_EQ(text(full), " 42 abcd" + std::string(40, 'x'));

    // The second temporary takes the space after "early", so appending in place could run into its
    // bytes; the result has to be a new string.
    string_desc* earlier = temporary("early");
    temporary("later");
    string_desc* copy = string_concat(earlier, literal("!"));
    EXPECT_NE(copy, earlier) << "not the last string of the space";
    EXPECT_EQ(text(copy), "early!");
}

// Both operands are one descriptor, so releasing each operand in turn would put it on the free
// stack twice, and two later strings could then be given the same descriptor.
TEST_F(StringsTest, ConcatenatingATemporaryWithItselfFreesItOnce) {
    string_desc* t = temporary("ab");
    string_desc* twice = string_concat(t, t);
    EXPECT_EQ(text(twice), "abab");
    // The count is taken after the concatenation, so the single release expected below is that of
    // the result alone.
    int32_t released = descriptor_pool.free_count;
    string_release_temps(1, 0);
    EXPECT_EQ(descriptor_pool.free_count, released + 1);
    // A descriptor stacked twice would collapse to one entry in the set and make it smaller than
    // the free count.
    std::unordered_set<const string_desc*> distinct(
        descriptor_pool.free_stack, descriptor_pool.free_stack + descriptor_pool.free_count);
    EXPECT_EQ(distinct.size(), size_t(descriptor_pool.free_count));
}

TEST_F(StringsTest, Comparisons) {
    struct Pair {
        std::string_view a;
        std::string_view b;
        int32_t order;         // string_compare
        int32_t order_nocase;  // string_compare_nocase
    };
    // Bytes compare as unsigned, so \x80 sorts after "a", and when one string is a prefix of the
    // other the shorter sorts first. The row "[" against "A" fixes the direction of case folding:
    // [ is 0x5B, above A at 0x41 but below a at 0x61, so -1 without case means letters are folded
    // to lower case. The rows with explicit lengths show that a NUL is an ordinary character, not
    // an end.
    const Pair pairs[] = {
        {"abc", "abc", 0, 0},    {"abc", "abC", 1, 0},
        {"ab", "abc", -1, -1},   {"", "", 0, 0},
        {"", "A", -1, -1},       {"A", "", 1, 1},
        {"B", "A", 1, 1},        {"a", "B", 1, -1},
        {"ABC", "abc", -1, 0},   {"abcd", "ABC", 1, 1},
        {"ab", "ABC", 1, -1},    {"\x80", "a", 1, 1},
        {"[", "A", 1, -1},       {{"a\0b", 3}, {"a\0c", 3}, -1, -1},
        {{"a\0", 2}, "a", 1, 1},
    };
    for (const Pair& p : pairs) {
        std::string name = std::string(p.a) + " vs " + std::string(p.b);
        string_desc* a = literal(p.a);
        string_desc* b = literal(p.b);
        EXPECT_EQ(string_compare(a, b), p.order) << name;
        EXPECT_EQ(string_compare_nocase(a, b), p.order_nocase) << name;
        // BASIC's truth values are -1 and 0, so the six operators must return exactly these, each
        // following from the sign of the expected order.
        EXPECT_EQ(string_equal(a, b), p.order == 0 ? -1 : 0) << name;
        EXPECT_EQ(string_not_equal(a, b), p.order != 0 ? -1 : 0) << name;
        EXPECT_EQ(string_less(a, b), p.order < 0 ? -1 : 0) << name;
        EXPECT_EQ(string_greater(a, b), p.order > 0 ? -1 : 0) << name;
        EXPECT_EQ(string_less_equal(a, b), p.order <= 0 ? -1 : 0) << name;
        EXPECT_EQ(string_greater_equal(a, b), p.order >= 0 ? -1 : 0) << name;
        EXPECT_EQ(temp_list.slots[a->temp_index], a) << name << ": comparisons consume nothing";
        string_release_temps(1, 0);
    }
}

TEST_F(StringsTest, Instr) {
    struct Search {
        int32_t start;
        bool start_given;
        const char* s;
        const char* find;
        int32_t position;
    };
    // When start_given is false the start is ignored and the search begins at 1. An empty pattern
    // is found at the start itself if that lies within the text, so 3 gives 3, but 0, -2 and 6
    // give 0 for "HELLO". A pattern with characters is more lenient: from -5, "H" is still found
    // at 1. In "AAAB" the search for "AAB" must resume inside its failed first attempt to find
    // position 2.
    const Search searches[] = {
        {0, false, "HELLO", "L", 3},  {4, true, "HELLO", "L", 4},      {5, true, "HELLO", "L", 0},
        {0, false, "HELLO", "LO", 4}, {0, false, "HELLO", "LOX", 0},   {0, false, "HELLO", "", 1},
        {3, true, "HELLO", "", 3},    {0, true, "HELLO", "", 0},       {-2, true, "HELLO", "", 0},
        {0, false, "", "", 0},        {0, false, "", "A", 0},          {6, true, "HELLO", "", 0},
        {-5, true, "HELLO", "H", 1},  {0, false, "AAAB", "AAB", 2},    {0, false, "ABC", "ABCD", 0},
        {2, true, "ABAB", "AB", 3},   {0, false, "HELLO", "HELLO", 1},
    };
    for (const Search& q : searches) {
        EXPECT_EQ(string_instr(q.start, literal(q.s), literal(q.find), q.start_given), q.position)
            << "INSTR(" << q.start << ", " << q.s << ", " << q.find << ")";
    }
}

TEST_F(StringsTest, InstrFindsEmbeddedNul) {
    // Neither array has a terminator, so the lengths are passed along. The NUL at index 1 is
    // followed by b and is a near miss; the one at index 3 is followed by c, which gives position
    // 4.
    static const char haystack[] = {'a', 0, 'b', 0, 'c'};
    static const char needle[] = {0, 'c'};
    EXPECT_EQ(string_instr(1, string_from_bytes(haystack, 5), string_from_bytes(needle, 2), false),
              4);
}

// The search cuts the pattern at a critical position and shifts by its period: every small
// text and pattern over two or three letters, where periods and near-misses abound, and every
// start, against std::string_view::find.
TEST_F(StringsTest, InstrAgreesWithAPlainSearchOnSmallAlphabets) {
    uint32_t seed = 12345;
    // The low bits of such a generator repeat after very short cycles, so the upper half is used.
    // The fixed seed makes each run test the same strings, so a failure can be repeated.
    const auto next = [&seed] { return seed = seed * 1103515245u + 12345u, seed >> 16; };
    const auto random_text = [&next](size_t length, uint32_t letters) {
        std::string s;
        for (size_t i = 0; i < length; ++i) s += char('a' + next() % letters);
        return s;
    };
    for (int trial = 0; trial < 4000; ++trial) {
        const uint32_t letters = 2 + trial % 2;
        const std::string s = random_text(1 + next() % 24, letters);
        // Patterns have 2 to 10 letters and texts 1 to 24, so some patterns are longer than their
        // text and must give 0.
        const std::string find = random_text(2 + next() % 9, letters);
        for (int32_t start = 1; start <= int32_t(s.size()); ++start) {
            const int32_t mark = temp_top;
            const size_t at = std::string_view(s).find(find, size_t(start - 1));
            // The view counts from 0 and INSTR from 1, with 0 for not found: a match at index 1 is
            // expected as 2.
            const int32_t expected = at == std::string_view::npos ? 0 : int32_t(at + 1);
            ASSERT_EQ(string_instr(start, literal(s), literal(find), true), expected)
                << "INSTR(" << start << ", " << s << ", " << find << ")";
            string_release_temps(mark, 0);
        }
    }
}

// A long periodic pattern found only at the very end of a text of its own repeats: the case
// that a retry at every position turns into hundreds of billions of byte comparisons.
TEST_F(StringsTest, InstrOfALongPeriodicPatternIsFoundWithoutRetrying) {
    const std::string unit = "abcab";
    std::string find, s;
    while (find.size() < 300'000) find += unit;
    // The x occurs once in the pattern and, after the next lines, once in the text, at its very
    // end. Before that, each shift by a multiple of 5 matches 300,000 bytes and fails only on the
    // last one.
    find += 'x';
    while (s.size() < 4'000'000) s += unit;
    s += find;
    string_desc* text_s = variable(s);
    string_desc* text_find = variable(find);
    const auto started = std::chrono::steady_clock::now();
    // The text is 4,000,000 bytes of repeats plus the 300,001 of the pattern, so the match is
    // expected at 4,000,001.
    EXPECT_EQ(string_instr(0, text_s, text_find, false), int32_t(s.size() - find.size() + 1));
    // This pattern ends in xy, but the text's only x is its last byte, so the whole text has to be
    // searched in vain.
    EXPECT_EQ(string_instr(0, text_s, variable(find.substr(1) + "y"), false), 0);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_LT(seconds, 5.0) << "a quadratic search takes minutes here";
}

TEST_F(StringsTest, MidStatementOverwritesInPlace) {
    struct Case {
        int32_t start;
        int32_t n;
        bool count_given;
        const char* source;
        const char* result;
    };
    // The target keeps its length in every row. Source characters that fall before position 1 are
    // used up, not moved along: from 0, X is lost and YZ lands on positions 1 and 2; from -5, all
    // of XYZ is lost. Without a count the source's length decides, and whatever would pass the end
    // is cut.
    const Case cases[] = {
        {0, 3, true, "XYZ", "YZLLO"},     {2, 0, false, "XY", "HXYLO"},
        {2, 1, true, "XY", "HXLLO"},      {5, 0, false, "XYZ", "HELLX"},
        {6, 0, false, "XYZ", "HELLO"},    {-5, 9, true, "XYZ", "HELLO"},
        {1, 9, true, "ABCDEFG", "ABCDE"}, {3, -1, true, "XY", "HELLO"},
        {1, 0, false, "", "HELLO"},       {INT32_MIN, INT32_MAX, true, "XY", "HELLO"},
    };
    for (const Case& c : cases) {
        string_desc* d = variable("HELLO");
        string_mid_assign(d, c.start, c.n, literal(c.source), c.count_given);
        EXPECT_EQ(text(d), c.result) << "MID$(d, " << c.start << ", " << c.n << ") = " << c.source;
    }
}

TEST_F(StringsTest, MidStatementOnItselfAndWhileAnErrorIsPending) {
    string_desc* d = variable("HELLO");
    // Source and target share their bytes. A simple forward copy would read characters it had just
    // overwritten and give "HHHHH"; the right result shifts the old text by one.
    string_mid_assign(d, 2, 0, d, false);
    EXPECT_EQ(text(d), "HHELL");
    string_mid_assign(d, 1, 0, d, false);
    EXPECT_EQ(text(d), "HHELL");
    string_mid_assign(empty_string, 1, 1, d, true);
    EXPECT_EQ(empty_string->len, 0);

    // With an error pending the statement must do nothing, otherwise d would start with XX.
    runtime_error(9);
    string_mid_assign(d, 1, 0, literal("XX"), false);
    EXPECT_EQ(text(d), "HHELL");
}

TEST_F(StringsTest, ChrAscLenSpaceAndString) {
    EXPECT_EQ(text(string_chr(65)), "A");
    EXPECT_EQ(text(string_chr(0)), std::string(1, '\0'));
    EXPECT_EQ(text(string_chr(255)), "\xff");
    // The code must come back as an unsigned byte, 255 and not -1.
    EXPECT_EQ(string_asc(literal("\xff")), 255);
    EXPECT_EQ(string_asc_at(literal("ABC"), 3), 67);
    EXPECT_EQ(string_len(literal("ABC")), 3);
    EXPECT_EQ(text(string_space(3)), "   ");
    EXPECT_EQ(text(string_space(-3)), "");
    EXPECT_EQ(text(string_fill(4, '*')), "****");
    EXPECT_EQ(text(string_fill(-1, '*')), "");
    // Negative counts above gave empty strings; this shows that they are not errors, unlike the
    // arguments in the next test.
    EXPECT_EQ(pending_error, 0);
}

TEST_F(StringsTest, ChrAndAscRaiseErrorFiveOutsideTheirRange) {
    struct Case {
        const char* name;
        // Storing a callable delays each call until the loop has cleared the previous error;
        // evaluated in the table, the calls would all run before the first reset.
        std::function<int32_t()> call;  // the result: a code, or the length of CHR$'s string
    };
    const Case cases[] = {
        {"CHR$(256)", [] { return string_chr(256)->len; }},
        {"CHR$(-1)", [] { return string_chr(-1)->len; }},
        {"ASC of empty", [] { return string_asc(literal("")); }},
        {"ASC(s, 0)", [] { return string_asc_at(literal("AB"), 0); }},
        {"ASC(s, 3)", [] { return string_asc_at(literal("AB"), 3); }},
    };
    for (const Case& c : cases) {
        errors_reset_for_tests();
        // Even on an error CHR$ must return a usable descriptor, since its length is read right
        // away.
        EXPECT_EQ(c.call(), 0) << c.name;
        EXPECT_EQ(pending_error, 5) << c.name;
    }
}

TEST_F(StringsTest, LsetAndRsetKeepTheTargetLength) {
    struct Case {
        bool right;
        const char* source;
        const char* result;
    };
    // RSET pads on the left, but a source that is too long keeps its left part just as with LSET:
    // "ABCDE", not "CDEFG".
    const Case cases[] = {
        {false, "AB", "AB   "},     {true, "AB", "   AB"}, {false, "ABCDEFG", "ABCDE"},
        {true, "ABCDEFG", "ABCDE"}, {false, "", "     "},  {true, "12345", "12345"},
    };
    for (const Case& c : cases) {
        // The dots make unwritten positions visible. The check reads this array rather than the
        // descriptor, so the result must reach the caller's own bytes.
        char storage[5] = {'.', '.', '.', '.', '.'};
        string_desc* d = string_from_fixed(storage, 5, false);
        (c.right ? string_rset : string_lset)(d, literal(c.source));
        EXPECT_EQ(std::string(storage, 5), c.result) << (c.right ? "RSET " : "LSET ") << c.source;
        string_free(d);
    }
    string_desc* v = variable("HELLO");
    runtime_error(5);
    string_lset(v, literal("XX"));
    string_rset(v, literal("XX"));
    EXPECT_EQ(text(v), "HELLO") << "nothing happens while an error is pending";
}

TEST_F(StringsTest, LsetStoresIntoTheFieldRecordThroughTheFileHandlers) {
    // The handlers are lambdas without captures, which can still reach these variables because
    // they are static.
    static string_desc* stored = nullptr;
    static string_desc* detached = nullptr;
    set_field_link_handlers(
        {[](string_desc* s) { detached = s; }, [](string_desc* s) { stored = s; }});
    char storage[3] = {};
    string_desc* d = string_from_fixed(storage, 3, false);
    // With the link set, LSET has to report d to the second handler, and freeing d has to report
    // it to the first.
    d->field_link = storage;
    string_lset(d, literal("ab"));
    EXPECT_EQ(stored, d);
    string_free(d);
    // Only the address is compared here; the freed descriptor is not read.
    EXPECT_EQ(detached, d);
    // Empty handlers are put back so that later tests do not call these lambdas.
    set_field_link_handlers({});
}
