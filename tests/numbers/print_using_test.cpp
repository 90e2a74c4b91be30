// PRINT USING: every field kind against the texts the classic runtime prints, for each type.
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <variant>

#include "tests/numbers/numbers_fixture.h"

namespace {

using Value = std::variant<int64_t, uint64_t, float, double, long double, const char*>;

// Runs tables of PRINT USING calls and compares the appended text, the returned position and the
// pending error with the expected ones. A row's value is a variant, and the alternative it holds
// decides which typed function is called. check goes through a table and run makes one call, both
// using the destination that the fixture creates before a test and frees after it. Error and
// destination are cleared before each row, so rows don't depend on their order.
struct Case {
    const char* format;
    Value value;
    const char* text;  // what the call appends
    int32_t next;      // the position it returns
    // These two come last so that rows can leave them out. A row that expects an error must also
    // give the start: {"abc", 1.0f, "bca", 0, 1, 5} means next 0, start 1, error 5.
    int32_t start = 0;
    int32_t error = 0;
};

class PrintUsingTest : public NumbersTest {
  protected:
    // One call into a fresh destination: what it appended and what it returned.
    std::pair<std::string, int32_t> run(const char* format, const Value& value, int32_t start) {
        string_desc* f = string_from_text(format);
        // The literal's suffix picks the function: 0.005 goes to the double one and 0.005f to the
        // single one. The difference matters, since the two round to "0.01" and "0.00" under
        // "#.##".
        int32_t next = std::visit(
            [&](auto v) -> int32_t {
                using T = decltype(v);
                if constexpr (std::is_same_v<T, int64_t>) {
                    return print_using_int64(f, v, start, destination_);
                } else if constexpr (std::is_same_v<T, uint64_t>) {
                    return print_using_uint64(f, v, start, destination_);
                } else if constexpr (std::is_same_v<T, float>) {
                    return print_using_single(f, v, start, destination_);
                } else if constexpr (std::is_same_v<T, double>) {
                    return print_using_double(f, v, start, destination_);
                } else if constexpr (std::is_same_v<T, long double>) {
                    return print_using_extended(f, v, start, destination_);
                } else {
                    // Only const char* is left here. The string function takes its value last,
                    // after the destination.
                    return print_using_string(f, start, destination_, string_from_text(v));
                }
            },
            value);
        return {text(destination_), next};
    }

    void check(const Case* cases, size_t count) {
        for (size_t i = 0; i < count; ++i) {
            const Case& c = cases[i];
            // A call made while an error is pending appends nothing and returns 0, so an error
            // left by one row would spoil the next.
            errors_reset_for_tests();
            // The functions append, so the text of the previous row has to go first.
            string_assign(destination_, empty_string);
            auto [got, next] = run(c.format, c.value, c.start);
            const std::string name =
                std::string("format \"") + c.format + "\" case " + std::to_string(i);
            EXPECT_EQ(got, c.text) << name;
            EXPECT_EQ(next, c.next) << name;
            EXPECT_EQ(pending_error, c.error) << name;
        }
        errors_reset_for_tests();
    }

    void SetUp() override {
        NumbersTest::SetUp();
        destination_ = string_new(0, false);
    }
    void TearDown() override {
        // Freed before the base fixture is torn down, the reverse of the order in SetUp.
        string_free(destination_);
        NumbersTest::TearDown();
    }

    string_desc* destination_ = nullptr;
};

// Works on a true array only; with a pointer the division would give a wrong count.
#define CHECK_CASES(cases) check(cases, sizeof(cases) / sizeof(cases[0]))

// A number too wide for its field is printed whole behind a '%', never cut: 1234 in "###" gives
// "%1234". Rounding can cause this as well, as 9.5 in "#" becomes "%10".
TEST_F(PrintUsingTest, FixedFieldsSignsAndFill) {
    // A leading minus uses up a digit position, so -5 does not fit "#". The zero before the point
    // is given up when that makes room: -0.05 in "#.#" becomes "-.1". A comma in the format is a
    // position too, so "#,###" holds the five characters of "1,234".
    const Case cases[] = {
        {"##.##", 3.14159f, " 3.14", 0},
        {"##.##", -3.14159f, "-3.14", 0},
        {"###", 1234.0f, "%1234", 0},
        {"#,###", 1234.0f, "1,234", 0},
        {"###,###", 1234567.0f, "%1,234,567", 0},
        {"##,###,###", 1234567.0f, " 1,234,567", 0},
        {"**$#,###.##", 1234.5f, "**$1,234.50", 0},
        {"$$###.##", 45.678f, "  $45.68", 0},
        {"**##", 5.0f, "***5", 0},
        {"**##", -5.0f, "**-5", 0},
        {"+##.##", -1.5f, "- 1.50", 0},
        {"+##.##", 1.5f, "+ 1.50", 0},
        {"##.##-", -1.5f, " 1.50-", 0},
        {"##.##-", 1.5f, " 1.50 ", 0},
        {"##.##+", 1.5f, " 1.50+", 0},
        {"##.##+", -1.5f, " 1.50-", 0},
        {"#", 0.7f, "1", 0},
        {"#", 9.5f, "%10", 0},
        {"##", 99.5f, "%100", 0},
        {"#.#", 0.05, "0.1", 0},
        {"#.#", -0.05, "-.1", 0},
        {".##", 0.5f, ".50", 0},
        {".##", -0.5f, "%-.50", 0},
        {"###.##", 0.0f, "  0.00", 0},
        {".##", 0.0f, ".00", 0},
        {"#", -5.0f, "%-5", 0},
        {"##.##", -0.5f, "-0.50", 0},
        {"#", 0.3f, "0", 0},
        {"$$#,###.##", -1234.5, "-$1,234.50", 0},
        {"**$##.##", 1234.5, "$1234.50", 0},
        {"**$##.##", 12345.5, "%$12345.50", 0},
    };
    CHECK_CASES(cases);
}

// The exponent letter follows the type: E for single and for integers, D for double, F for
// extended. Four marks hold a two-digit exponent and five a three-digit one, so 1e100 in
// "##.##^^^^" overflows with '%'.
TEST_F(PrintUsingTest, ExponentFields) {
    // One position before the point is kept for the sign unless the format has its own sign:
    // "##.##^^^^" shows 12345 as " 1.23E+04", while "+#.##^^^^" can use its single position for
    // the digit. Rounding may carry into the exponent: 999900 is 9.999E+05, which rounds to 10.00
    // and is printed as " 1.00E+06".
    const Case cases[] = {
        {"##.##^^^^", 12345.0f, " 1.23E+04", 0},
        {"#.##^^^^", 12345.0f, "0.12E+05", 0},
        {"##^^^^", 123.0f, " 1E+02", 0},
        {"#.#^^^^", -0.00012345, "-.1D-03", 0},
        {"#.###^^^^^", 1.5e-100, "0.150D-099", 0},
        {"##.##^^^^", 1e100, "% 1.00D+100", 0},
        {"+#.##^^^^", -12345.0f, "-1.23E+04", 0},
        {"#.##^^^^-", 12345.0f, "1.23E+04 ", 0},
        {"#.##^^^^", 0.0f, "0.00E+00", 0},
        {"##.##^^^^", 999900.0f, " 1.00E+06", 0},
        {"###.##^^^^", 12345.0f, " 12.35E+03", 0},
        {".#^^^^", 5.0f, " 5E+00", 0},
        {"#^^^^", -5.0f, "%-5E+00", 0},
        {"$##.##^^^^", 12345.0f, "$ 1.23E+04", 0},
        {"##.##^^^^", int64_t{12345}, " 1.23E+04", 0},
        {"##.##^^^^", 12345.0L, " 1.23F+04", 0},
        {"#.##^^^^", 0.0012L, "0.12F-02", 0},
        {"##.##^^^", 5.0f, " 5.00^^^", 0},  // three marks are literal text
    };
    CHECK_CASES(cases);
}

// A call prints the literal text before its field, the field, and the literal text up to the next
// field, whose position it returns. "A& B!" with "hello" gives "Ahello B" and 4, the index of '!'.
// With no further field it prints the rest and returns 0.
TEST_F(PrintUsingTest, StringFieldsLiteralsAndPositions) {
    const Case cases[] = {
        {"X=##.#!", 3.25f, "X= 3.3", 6},
        {"A& B!", "hello", "Ahello B", 4},
        {"&-&", "ab", "ab-", 2},
        {"&-&", "cd", "cd", 0, 2},
        {"!", "", " ", 0},
        {"\\  \\", "abcdef", "abcd", 0},
        {"\\  \\", "ab", "ab  ", 0},
        {"\\\\", "xyz", "xy", 0},
        {"\\ x", "s", "\\ x", 0, 0, 5},  // no closing backslash: literal text, no field
        {"_&&", "s", "&s", 0},
        {"_#_##", 5.0f, "##5", 0},
        {"ab_", "s", "ab_", 0, 0, 5},
        {"## and", 7.0f, " and 7 and", 0, 2},  // from the middle: text, wrap, field, text
        {"## ##", 7.0f, " 7 ", 3},
        {"## ##", int64_t{8}, " 8", 0, 3},
        {"&", "", "", 0},
    };
    CHECK_CASES(cases);
}

// Error 5 stands for a format without a field or a value that is NaN or infinite, and 13 for a
// value of the wrong kind for the field. A wrong kind shows only on reaching the field, so "x" is
// already printed; a value that is not finite is refused before any text.
TEST_F(PrintUsingTest, ErrorsKeepWhatCameBefore) {
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {"abc", 1.0f, "abc", 0, 0, 5},
        {"abc", 1.0f, "bca", 0, 1, 5},  // a start after 0 with no field anywhere: no endless loop
        {"", 1.0f, "", 0, 0, 5},
        {"x##", "s", "x", 0, 0, 13},
        {"x&", 1.0f, "x", 0, 0, 13},
        {"x##", std::nan(""), "", 0, 0, 5},
        {"x##", inf, "", 0, 0, 5},
        {"x##", float(-inf), "", 0, 0, 5},
        {"x##", -static_cast<long double>(inf), "", 0, 0, 5},
        {"##", 1.0f, " 1", 0, 99},  // a start outside the format starts from its beginning
    };
    CHECK_CASES(cases);
    // While an error is pending nothing is appended and 0 comes back.
    string_assign(destination_, empty_string);
    // Set by hand so that both calls below meet an error that is already pending.
    runtime_error(5);
    string_desc* f = string_from_text("##");
    EXPECT_EQ(print_using_double(f, 1.0, 0, destination_), 0);
    EXPECT_EQ(print_using_string(f, 0, destination_, string_from_text("s")), 0);
    EXPECT_EQ(destination_->len, 0);
}

// The binary value decides, not the decimal literal. 9.995 is stored slightly below the half and
// gives "9.99"; 99.95 is stored slightly above and becomes 100.0, which no longer fits "##.#".
TEST_F(PrintUsingTest, RoundingBoundariesAreHalfUpOnTheExactValue) {
    // The sign survives when the digits round to nothing: -0.0001 in "#.##" gives "-.00".
    const Case cases[] = {
        {"#.##", 0.005, "0.01", 0},   // 0.005000000000000000104...
        {"#.##", 0.005f, "0.00", 0},  // 0.004999999888...
        {"#.##", 0.015, "0.01", 0},   // 0.014999999999999999444...
        {"#.##", 0.015f, "0.01", 0},
        {"#.##", 9.995, "9.99", 0},  // 9.994999999999999218...
        {"#.##", 9.995f, "9.99", 0},
        {"##.#", 99.95, "%100.0", 0},  // 99.950000000000002842...
        {"##.#", 99.95f, "99.9", 0},   // 99.949996948...
        {"#.##", 0.125, "0.13", 0},    // an exact half rounds up, not to even
        {"#.##", -0.125, "-.13", 0},
        {"#.##", 0.125L, "0.13", 0},
        {"#.##", 9.995L, "9.99", 0},
        {"##.##", int64_t{5}, " 5.00", 0},
        {"##.##", int64_t{-5}, "-5.00", 0},
        {"##.##", int64_t{0}, " 0.00", 0},
        {"#,###.##", -1234.5, "%-1,234.50", 0},
        {".##", 0.7L, ".70", 0},
        {"#.##", -0.0001, "-.00", 0},
    };
    CHECK_CASES(cases);
}

TEST_F(PrintUsingTest, EachFieldKindWithNegativesZeroAndNeighboursOfABoundary) {
    // nextafter moves to the adjacent representable value, the smallest step across a boundary:
    // 0.005 rounds to 0.01 but its lower neighbour to 0.00. In exponent form the upper neighbour
    // of 0.995 rounds to 1.00 and is rescaled to "0.10D+01".
    const Case cases[] = {
        {"**$#,###.##", 0.0, "******$0.00", 0},
        {"**$#,###.##", -0.5, "*****-$0.50", 0},
        {"$$##.##", 0.0f, "  $0.00", 0},
        {"##.##-", 0.0f, " 0.00 ", 0},
        {"+#.##^^^^", 0.0, "+0.00D+00", 0},
        {"##.##^^^^", -12345.0f, "-1.23E+04", 0},
        {"##,###", int64_t{-1234}, "-1,234", 0},
        {"\\  \\", "", "    ", 0},
        {"#.##", std::nextafter(0.005, 0.0), "0.00", 0},
        {"#.##", std::nextafter(0.015, 1.0), "0.02", 0},
        {"#.##", std::nextafter(9.995, 10.0), "%10.00", 0},
        {"##.#", std::nextafter(99.95, 0.0), "99.9", 0},
        {"#.##^^^^", 0.995, "0.99D+00", 0},  // 0.99499999999999999555...
        {"#.##^^^^", std::nextafter(0.995, 1.0), "0.10D+01", 0},
    };
    CHECK_CASES(cases);
}

TEST_F(PrintUsingTest, LargestAndSmallestOfEachType) {
    // The digits printed are those of the stored value, with no zeros filled in after the type's
    // precision: 1e20f holds 100000002004087734272. INT64_MIN is included because its magnitude
    // has no positive int64_t.
    const Case cases[] = {
        {"#", INT64_MIN, "%-9223372036854775808", 0},
        {"####################", INT64_MAX, " 9223372036854775807", 0},
        {"#", UINT64_MAX, "%18446744073709551615", 0},
        {"#,###", uint64_t{0}, "    0", 0},
        {"##.##^^^^", FLT_MAX, " 3.40E+38", 0},
        {"##.##^^^^", std::numeric_limits<float>::denorm_min(), " 1.40E-45", 0},
        {"#.##^^^^", DBL_MAX, "%0.18D+309", 0},
        {"#.##^^^^^", std::numeric_limits<double>::denorm_min(), "0.49D-323", 0},
        {"#.##^^^^", LDBL_MAX, "%0.12F+4933", 0},
        {"#.##", std::numeric_limits<double>::denorm_min(), "0.00", 0},
        {"##.##", 1e20f, "%100000002004087734272.00", 0},
    };
    CHECK_CASES(cases);
    // The whole of the largest extended value in fixed notation: 4,933 digits after the '%'.
    string_assign(destination_, empty_string);
    EXPECT_EQ(print_using_extended(string_from_text("#"), LDBL_MAX, 0, destination_), 0);
    const std::string all = text(destination_);
    // Stops here on a wrong length, since comparing digits would then add nothing.
    ASSERT_EQ(all.size(), 4934u);
    EXPECT_EQ(all.substr(0, 21), "%11897314953572317650");
}

}  // namespace
