// BASIC's math functions and conversions: results, and the error each raises out of range.
#include "numbers/math_functions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "errors/errors.h"

namespace {

// Reads the pending error and clears it in one step, so an error raised by one table row is not
// counted against the next. Call it after the function under test.
int32_t take_error() {
    const int32_t number = pending_error;
    errors_reset_for_tests();
    return number;
}

// The call is stored as a lambda, so building the table runs nothing; each function runs in the
// loop, once the previous row's error has been cleared.
struct MathCase {
    const char* name;
    std::function<long double()> call;
    long double expected;
    int32_t error;
};

TEST(MathFunctions, ResultsAndErrors) {
    errors_reset_for_tests();
    // Rounding comes before the range check: -32768.4 becomes -32768 and fits, while 32767.5 ties
    // to the even 32768 and raises error 6. A row with an error also expects the result 0.
    const MathCase cases[] = {
        {"INT(-2.5)", [] { return basic_int(-2.5L); }, -3, 0},
        {"FIX(-2.5)", [] { return basic_fix(-2.5L); }, -2, 0},
        {"SGN(-0.1)", [] { return basic_sgn(-0.1L); }, -1, 0},
        {"SGN(0)", [] { return basic_sgn(0); }, 0, 0},
        {"ABS(-3)", [] { return basic_abs(-3); }, 3, 0},
        {"CINT(2.5) ties to even", [] { return to_int16(2.5L); }, 2, 0},
        {"CINT(3.5)", [] { return to_int16(3.5L); }, 4, 0},
        {"CINT(-32768.4)", [] { return to_int16(-32768.4L); }, -32768, 0},
        {"CINT(32767.5) overflows", [] { return to_int16(32767.5L); }, 0, 6},
        {"CLNG(-2147483648.5)", [] { return to_int32(-2147483648.5L); }, -2147483648.0L, 0},
        {"CLNG(2147483648)", [] { return to_int32(2147483648.0L); }, 0, 6},
        {"CSNG(1E39)", [] { return to_single(1e39L); }, 0, 6},
        {"CDBL(1E39)", [] { return to_double(1e39L); }, 1e39, 0},
        {"SQR(16)", [] { return basic_sqr(16); }, 4, 0},
        {"SQR(-1)", [] { return basic_sqr(-1); }, 0, 5},
        {"LOG(0)", [] { return basic_log(0); }, 0, 5},
        {"LOG(-1)", [] { return basic_log(-1); }, 0, 5},
        {"EXP(0)", [] { return basic_exp(0); }, 1, 0},
        {"EXP(1000)", [] { return basic_exp(1000); }, 0, 6},
        {"2^10 exact", [] { return basic_power(2, 10); }, 1024, 0},
        {"10^-2", [] { return basic_power(10, -2); }, 0.01L, 0},
        {"(-8)^(1/3)", [] { return basic_power(-8, 1.0L / 3); }, 0, 5},
        {"(-2)^3", [] { return basic_power(-2, 3); }, -8, 0},
        {"10^400", [] { return basic_power(10, 400); }, 0, 6},
        {"7 \\ -2", [] { return basic_int_divide(7, -2); }, -3, 0},
        {"-7 MOD 3", [] { return basic_mod(-7, 3); }, -1, 0},
        {"1 / 4", [] { return basic_divide(1, 4); }, 0.25L, 0},
    };
    for (const MathCase& c : cases) {
        // The result is taken first because take_error must see what this call raised.
        const long double result = c.call();
        EXPECT_EQ(take_error(), c.error) << c.name;
        // Zero cannot be the divisor of the ratio below, so these rows are compared exactly.
        if (c.expected == 0 || c.error) {
            EXPECT_EQ(result, c.expected) << c.name;
        } else {
            // The ratio makes the tolerance relative, so 1e-15 is as strict for 0.01 as for 1e39,
            // and a wrong sign gives -1 and fails.
            EXPECT_NEAR(static_cast<double>(result / c.expected), 1.0, 1e-15) << c.name;
        }
    }
}

TEST(MathFunctions, SingleResultsRoundAtTheStore) {
    errors_reset_for_tests();
    // ATN(1) * 4 is pi; stored as SINGLE it is the nearest float.
    EXPECT_EQ(to_single(basic_atn(1) * 4), 3.14159274f);
    EXPECT_EQ(to_single(basic_sin(0)), 0.0f);
    EXPECT_EQ(to_double(basic_cos(0)), 1.0);
    // The largest single survives; anything that rounds beyond it overflows.
    EXPECT_EQ(to_single(3.4028234e38L), 3.4028234e38f);
    // Nothing since the reset at the top has cleared the error, so this one check covers every
    // conversion above.
    EXPECT_EQ(take_error(), 0);
}

}  // namespace
