// PRINT USING's digit form: the digits a field reads are those of "% .255E" (DOUBLE, SINGLE)
// however few of them the short conversion first made.
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>

#include "numbers/private/print_using_core.h"
#include "tests/numbers/numbers_fixture.h"

namespace {

// First `count` digits and P of "% .255E".
std::pair<std::string, int32_t> reference(double value, int count) {
    char text[300];
    std::snprintf(text, sizeof text, "% .255E", value);
    // The space flag reserves text[0] for a blank or minus, so the offsets are fixed: the leading
    // digit at 1, the point at 2, 255 digits from 3, the E at 258 and the exponent at 259.
    std::string digits = std::string(1, text[1]) + std::string(text + 3, 255);
    // The digits are cut, not rounded: 1e23 is stored just below its name, so one digit gives 9
    // with P 23, not 1 with P 24. P is the exponent plus one, so 12345 (E+04) gives 5.
    return {digits.substr(0, static_cast<size_t>(count)), std::atoi(text + 259) + 1};
}

void expect_digits_match(double value, int count) {
    ASSERT_TRUE(digits_of_double(value, 'D'));
    // Must come before the digit() reads, as the first conversion may have made fewer than count
    // digits.
    ensure_digits(count);
    std::string got;
    for (int i = 0; i < count; ++i) got.push_back(using_form.digit(i));
    auto [want, p] = reference(value, count);
    char name[64];
    std::snprintf(name, sizeof name, "%.17g with %d digits", value, count);
    EXPECT_EQ(got, want) << name;
    EXPECT_EQ(using_form.integer_length(), value == 0 ? 1 : p) << name;
    // signbit also tells -0.0 from 0.0, which a comparison with zero would not.
    EXPECT_EQ(using_form.negative, std::signbit(value)) << name;
}

TEST(PrintUsingDigits, EqualTheFullConversionForHandPickedValues) {
    // Exact short values (guard digits all zero), runs of nines, ties, and the extremes.
    const double tiny = std::numeric_limits<double>::denorm_min();
    const double values[] = {0.0,
                             -0.0,
                             0.5,
                             12345.0,
                             1e23,
                             1e22,
                             0.1,
                             2.0 / 3.0,
                             9.5,
                             0.125,
                             DBL_MAX,
                             DBL_MIN,
                             tiny,
                             9.999999999999999e22,
                             0.30000000000000004,
                             std::ldexp(1.0, 70),
                             std::ldexp(1.0, -60),
                             1.5e-100,
                             -3.14159,
                             1e300};
    for (double v : values) {
        // 17 digits identify any double, so 18 and up test the digits past that point; 256 is all
        // that the reference holds.
        for (int count : {1, 2, 5, 17, 18, 25, 40, 120, 256}) expect_digits_match(v, count);
    }
}

TEST(PrintUsingDigits, EqualTheFullConversionForRandomValues) {
    const uint32_t seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937_64 random(seed);
    for (int i = 0; i < 3000; ++i) {
        // Random bit patterns spread the values over the whole exponent range, but some are
        // infinities or NaNs, which have no digits to compare.
        uint64_t bits = random();
        double value;
        std::memcpy(&value, &bits, sizeof value);
        if (!std::isfinite(value)) continue;
        if (i % 3 == 0) value = static_cast<float>(std::fmod(value, 1e6));  // SINGLE-sized values
        // The remainder plus one keeps the count within 1 to 256, the length of the reference.
        expect_digits_match(value, 1 + static_cast<int>(random() % 256));
        if (HasFailure()) return;
    }
}

}  // namespace
