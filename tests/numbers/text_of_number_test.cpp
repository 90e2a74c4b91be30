// STR$ texts of every numeric type, and the fixed form checked against formatting the value.
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>

#include "numbers_fixture.h"

namespace {

using TextOfNumberTest = NumbersTest;

// Each conversion is a plain function pointer, which a lambda without captures converts to. The
// string is therefore made only when the loop calls convert, and one table can hold functions
// whose argument types differ.
struct IntegerCase {
    const char* name;
    string_desc* (*convert)();
    const char* expected;
};

TEST_F(TextOfNumberTest, IntegersTakeASpaceForThePlusSign) {
    // The lowest value of each signed type is listed because its magnitude does not fit the same
    // type: -32768 would need 32768, one above the int16 maximum. A conversion that negates in the
    // same width before taking digits would break on these rows first.
    const IntegerCase cases[] = {
        {"int8 0", [] { return text_of_int8(0); }, " 0"},
        {"int8 -128", [] { return text_of_int8(-128); }, "-128"},
        {"uint8 255", [] { return text_of_uint8(255); }, " 255"},
        {"int16 5", [] { return text_of_int16(5); }, " 5"},
        {"int16 -5", [] { return text_of_int16(-5); }, "-5"},
        {"int16 -32768", [] { return text_of_int16(-32768); }, "-32768"},
        {"uint16 65535", [] { return text_of_uint16(65535); }, " 65535"},
        {"int32 min", [] { return text_of_int32(INT32_MIN); }, "-2147483648"},
        {"uint32 max", [] { return text_of_uint32(UINT32_MAX); }, " 4294967295"},
        {"int64 min", [] { return text_of_int64(INT64_MIN); }, "-9223372036854775808"},
        {"int64 max", [] { return text_of_int64(INT64_MAX); }, " 9223372036854775807"},
        {"uint64 max", [] { return text_of_uint64(UINT64_MAX); }, " 18446744073709551615"},
    };
    for (const IntegerCase& c : cases) EXPECT_EQ(text(c.convert()), c.expected) << c.name;
}

TEST_F(TextOfNumberTest, PrintOfIntegerZeroShowsSpaceZeroSpace) {
    EXPECT_EQ(text(string_concat(text_of_int16(0), string_from_text(" "))), " 0 ");
}

struct SingleCase {
    float value;
    const char* expected;
};

TEST_F(TextOfNumberTest, SingleShowsSevenDigitsAndSwitchesToE) {
    // The switch at the large end comes with the eighth digit: 9999999 stays whole, 10000000
    // becomes 1E+07. At the small end, e is the decimal exponent and count the digits shown. 1e-7
    // gives -7 - 1 = -8 and stays fixed, while 1.5e-7 gives -7 - 2 = -9 and 1e-8 gives -8 - 1 =
    // -9, so both take the exponent form.
    const SingleCase cases[] = {
        {0.0f, " 0"},
        {-0.0f, " 0"},
        {1.0f, " 1"},
        {-0.5f, "-.5"},
        {0.1f, " .1"},
        {100.0f, " 100"},
        {-1234.5f, "-1234.5"},
        {1234567.0f, " 1234567"},
        {9999999.0f, " 9999999"},
        {10000000.0f, " 1E+07"},
        {12345678.0f, " 1.234568E+07"},
        {1e20f, " 1E+20"},
        {3.14159265f, " 3.141593"},
        {0.0001f, " .0001"},
        {1e-7f, " .0000001"},   // e - count = -8: still fixed
        {1.5e-7f, " 1.5E-07"},  // e - count = -9: exponent form
        {1e-8f, " 1E-08"},
        {1e-9f, " 1E-09"},
        {2.5e-10f, " 2.5E-10"},
        {0.99999994f, " .9999999"},  // the single just below 1
        {0.01f, " .01"},             // stored as 0.0099999998: the 7-digit rounding carries
        {std::numeric_limits<float>::max(), " 3.402823E+38"},
        {std::numeric_limits<float>::denorm_min(), " 1.401298E-45"},
    };
    for (const SingleCase& c : cases) {
        EXPECT_EQ(text(text_of_single(c.value)), c.expected) << "value " << c.value;
    }
}

struct DoubleCase {
    const char* name;
    double value;
    const char* expected;
};

TEST_F(TextOfNumberTest, DoubleShowsSixteenDigitsOrFifteenWhenTheSixteenthIsNine) {
    // For 0.1 + 0.7 the sixteen digits are 7999999999999999. The last is a 9, so the value is
    // rounded to fifteen digits, which carries up to .8. For 1/3 the sixteenth digit is 3 and all
    // sixteen stay. The fixed form reaches further down than for singles: 1E-16 gives -16 - 1 =
    // -17 and is fixed, 1E-17 gives -18 and is not.
    const DoubleCase cases[] = {
        {"zero", 0.0, " 0"},
        {"negative zero", -0.0, " 0"},
        {"-2.5", -2.5, "-2.5"},
        {"1E16", 1e16, " 1D+16"},
        {"1E15", 1e15, " 1000000000000000"},
        {"123456789012345", 123456789012345.0, " 123456789012345"},
        {"2^53", 9007199254740992.0, " 9007199254740992"},
        {"1/3", 1.0 / 3.0, " .3333333333333333"},
        {"0.1 + 0.2", 0.1 + 0.2, " .3"},
        {"0.1 + 0.7", 0.1 + 0.7, " .8"},
        {"1E-16", 1e-16, " .0000000000000001"},
        {"1E-17", 1e-17, " 1D-17"},
        {"1E-300", 1e-300, " 1D-300"},
        {"just below 100", std::nextafter(100.0, 0.0), " 100"},
        {"just below 1", std::nextafter(1.0, 0.0), " 1"},
        {"just below 1E21", std::nextafter(1e21, 0.0), " 1D+21"},
        // Sixteenth digit 9 with 16 digits in front of the point: the digits shown come from
        // formatting the value, not from its 15-digit rounding.
        {"1234567890123459", 1234567890123459.0, " 1234567890123459"},
        {"largest", std::numeric_limits<double>::max(), " 1.797693134862316D+308"},
    };
    for (const DoubleCase& c : cases)
        EXPECT_EQ(text(text_of_double(c.value)), c.expected) << c.name;
}

TEST_F(TextOfNumberTest, ExtendedIsRoundedToDoubleFirst) {
    EXPECT_EQ(text(text_of_extended(1.0L / 3.0L)), " .3333333333333333");
    EXPECT_EQ(text(text_of_extended(1e16L)), " 1D+16");
}

TEST_F(TextOfNumberTest, InfinitiesAndNaNsShowTheFormattingRoutinesText) {
    const float inf = std::numeric_limits<float>::infinity();
    // The sign column is the same as for finite numbers: a space where the sign is plus, a minus
    // sign otherwise.
    EXPECT_EQ(text(text_of_single(inf)), " INF");
    EXPECT_EQ(text(text_of_single(-inf)), "-INF");
    EXPECT_EQ(text(text_of_single(std::numeric_limits<float>::quiet_NaN())), " NAN");
    EXPECT_EQ(text(text_of_double(-std::numeric_limits<double>::infinity())), "-INF");
    EXPECT_EQ(text(text_of_double(std::numeric_limits<double>::quiet_NaN())), " NAN");
}

// The fixed form must equal the value formatted with as many decimals as it shows, its zero
// before the point dropped.
std::string formatted_fixed(double x, const std::string& shown) {
    // The decimals are counted from the shown text: " .25" has its point at index 1 and size 4, so
    // 4 - 1 - 1 = 2.
    size_t point = shown.find('.');
    int decimals = point == std::string::npos ? 0 : static_cast<int>(shown.size() - point - 1);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "% .*f", decimals, x);
    std::string expected = buffer;
    // The space flag in the format fills the sign column for positive values, so index 1 is the
    // first digit for either sign: " 0.25" becomes " .25". The size test keeps a bare " 0" from
    // losing its only digit.
    if (expected[1] == '0' && expected.size() > 2) expected.erase(1, 1);
    return expected;
}

bool is_fixed_form(const std::string& shown) {
    // E marks the exponent form of singles and D that of doubles. Zero is left out because a
    // negative zero shows as " 0", while the C formatting gives "-0". The random test does make
    // negative zeros, when a small value is rounded to a whole number and then negated.
    return shown.find_first_of("ED") == std::string::npos && shown != " 0";
}

TEST_F(TextOfNumberTest, FixedFormMatchesFormattingTheValue) {
    // The seed differs on each run and is printed with a failure; putting that number here repeats
    // the run.
    const uint64_t seed = std::random_device{}();
    std::mt19937_64 random(seed);
    // With a mantissa from 1 to 10, magnitudes run from 1e-18 to just under 1e18, which passes
    // both ends of the fixed form for doubles.
    std::uniform_int_distribution<int> power(-18, 17);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    int failures = 0;
    for (int i = 0; i < 200000 && failures < 5; ++i) {
        double x = mantissa(random) * std::pow(10.0, power(random));
        if (i % 3 == 0) x = std::nearbyint(x);  // whole numbers, where the 15-digit case bites
        if (i % 2 == 0) x = -x;
        float single = static_cast<float>(x);
        // The single is compared through its own value widened to double, which is exact.
        // Comparing it with x instead would report the loss of the narrowing as a formatting
        // error.
        for (auto [value, shown] : {std::pair{double{single}, text(text_of_single(single))},
                                    std::pair{x, text(text_of_double(x))}}) {
            if (!is_fixed_form(shown) || shown == formatted_fixed(value, shown)) continue;
            ADD_FAILURE() << "seed " << seed << ": " << value << " shows " << shown;
            ++failures;
        }
        // Each pass makes two strings, up to 400000 in the whole test, so they are released here,
        // once both texts have been compared.
        release_temps();
    }
}

}  // namespace
