// Rounding to integers: nearest with ties to even, the unsigned pattern above 2^63 - 1, and the
// most negative integer for values out of range.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "numbers/numbers.h"

namespace {

// Checks the functions that round floating values to 64-bit and 32-bit integers, with tables of
// values around ties and range limits. Results out of range, NaN and infinity are expected as the
// most negative integer, so that result alone does not tell a failure from a true minimum. The two
// 64-bit functions get the same inputs and differ only from 2^63 up.
constexpr int64_t kInt64Min = std::numeric_limits<int64_t>::min();
constexpr int32_t kInt32Min = std::numeric_limits<int32_t>::min();
constexpr long double kNaN = std::numeric_limits<long double>::quiet_NaN();

struct Int64Case {
    const char* name;
    long double x;
    // From 2^63 to 2^64 - 1 this rule keeps the unsigned bit pattern, so 2^64 - 1 gives -1; the
    // signed rule gives the minimum there.
    int64_t unsigned_rule;  // round_to_int64
    int64_t signed_rule;    // round_to_int64_signed
};

TEST(RoundingTest, ToInt64) {
    // 2^63 - 0.5 is a tie that goes to the even 2^63, just out of signed range. Writing it exactly
    // takes a long double with at least 64 significant bits.
    const Int64Case cases[] = {
        {"0.5", 0.5L, 0, 0},
        {"1.5", 1.5L, 2, 2},
        {"2.5", 2.5L, 2, 2},
        {"3.5", 3.5L, 4, 4},
        {"-0.5", -0.5L, 0, 0},
        {"-2.5", -2.5L, -2, -2},
        {"-2.6", -2.6L, -3, -3},
        {"2^63 - 1", 9223372036854775807.0L, INT64_MAX, INT64_MAX},
        {"2^63 - 0.5", 9223372036854775807.5L, kInt64Min, kInt64Min},
        {"2^63", 9223372036854775808.0L, kInt64Min, kInt64Min},
        {"2^63 + 1", 9223372036854775809.0L, kInt64Min + 1, kInt64Min},
        {"2^64 - 1", 18446744073709551615.0L, -1, kInt64Min},
        {"2^64", 18446744073709551616.0L, kInt64Min, kInt64Min},
        {"1E30", 1e30L, kInt64Min, kInt64Min},
        {"-2^63", -9223372036854775808.0L, kInt64Min, kInt64Min},
        {"-2^63 - 2", -9223372036854775810.0L, kInt64Min, kInt64Min},
        {"NaN", kNaN, kInt64Min, kInt64Min},
        {"infinity", HUGE_VALL, kInt64Min, kInt64Min},
    };
    for (const Int64Case& c : cases) {
        EXPECT_EQ(round_to_int64(c.x), c.unsigned_rule) << c.name;
        EXPECT_EQ(round_to_int64_signed(c.x), c.signed_rule) << c.name;
    }
}

struct Int32Case {
    const char* name;
    double x;
    int32_t expected;
};

TEST(RoundingTest, ToInt32) {
    // The largest double below 0.5 would become 1 if rounding were done by adding 0.5 and cutting,
    // because that sum rounds to 1.0. -2^31 - 0.5 is a tie whose even neighbour is the minimum
    // itself, so it reaches that result by rounding, unlike -2^31 - 1.
    const Int32Case cases[] = {
        {"2.5", 2.5, 2},
        {"3.5", 3.5, 4},
        {"-2.5", -2.5, -2},
        {"just below 0.5", 0.49999999999999994, 0},
        {"2^31 - 1", 2147483647.0, INT32_MAX},
        {"2^31 - 0.5", 2147483647.5, kInt32Min},
        {"-2^31 - 0.5", -2147483648.5, kInt32Min},
        {"-2^31 - 1", -2147483649.0, kInt32Min},
        {"1E10", 1e10, kInt32Min},
        {"NaN", std::numeric_limits<double>::quiet_NaN(), kInt32Min},
    };
    for (const Int32Case& c : cases) EXPECT_EQ(round_double_to_int32(c.x), c.expected) << c.name;

    struct SingleCase {
        const char* name;
        float x;
        int32_t expected;
    };
    // 2^24 - 1 is the largest odd integer a float holds exactly, so an error of one would show.
    const SingleCase singles[] = {
        {"2.5", 2.5f, 2},
        {"3.5", 3.5f, 4},
        {"-2.5", -2.5f, -2},
        {"2^24 - 1", 16777215.0f, 16777215},
        {"2^31", 2147483648.0f, kInt32Min},
    };
    for (const SingleCase& c : singles) EXPECT_EQ(round_single_to_int32(c.x), c.expected) << c.name;
}

}  // namespace
