// BASIC's numeric conversions and math functions in extended precision.
#include "numbers/math_functions.h"

#include <cfloat>
#include <cmath>

#include "errors/errors.h"
#include "numbers/numbers.h"

namespace {

// Converts extended-precision values to BASIC's stored types and computes its math functions and
// operators. Arguments outside a function's domain are refused before the calculation, and results
// that may grow too large are tested after it. Both paths end in one helper that raises the error
// and yields 0, so the caller still receives a number.
constexpr int32_t kIllegalFunctionCall = 5;
constexpr int32_t kOverflow = 6;
constexpr int32_t kDivisionByZero = 11;

long double failed(int32_t number) {
    runtime_error(number);
    return 0;
}

// A result beyond the double range (or not a number) is an overflow.
long double checked(long double x) {
    // NaN needs its own test because it compares false with DBL_MAX.
    if (std::isnan(x) || std::fabs(x) > DBL_MAX) return failed(kOverflow);
    return x;
}

}  // namespace

float to_single(long double x) {
    // Rounding first: values just above the largest single round down to it.
    const float rounded = static_cast<float>(x);
    if (std::isnan(x) || std::isinf(rounded)) return static_cast<float>(failed(kOverflow));
    return rounded;
}

double to_double(long double x) {
    const double rounded = static_cast<double>(x);
    if (std::isnan(x) || std::isinf(rounded)) return static_cast<double>(failed(kOverflow));
    return rounded;
}

int16_t to_int16(long double x) {
    if (std::isnan(x) || std::fabs(x) > 40000.0L) return static_cast<int16_t>(failed(kOverflow));
    const int64_t rounded = round_to_int64_signed(x);
    // The range is tested after rounding: 32767.4 becomes 32767 and fits, while 32767.5 ties to
    // the even 32768 and is error 6.
    if (rounded < INT16_MIN || rounded > INT16_MAX) return static_cast<int16_t>(failed(kOverflow));
    return static_cast<int16_t>(rounded);
}

int32_t to_int32(long double x) {
    if (std::isnan(x) || std::fabs(x) > 3e9L) return static_cast<int32_t>(failed(kOverflow));
    const int64_t rounded = round_to_int64_signed(x);
    if (rounded < INT32_MIN || rounded > INT32_MAX) return static_cast<int32_t>(failed(kOverflow));
    return static_cast<int32_t>(rounded);
}

int32_t to_logical(long double x) { return to_int32(x); }

long double basic_abs(long double x) { return std::fabs(x); }
long double basic_sgn(long double x) { return x > 0 ? 1 : x < 0 ? -1 : 0; }
long double basic_int(long double x) { return std::floor(x); }
long double basic_fix(long double x) { return std::trunc(x); }

long double basic_sqr(long double x) {
    if (x < 0) return failed(kIllegalFunctionCall);
    return std::sqrt(x);
}

long double basic_log(long double x) {
    // Written as a negation so that NaN is refused along with zero and negatives.
    if (!(x > 0)) return failed(kIllegalFunctionCall);
    return std::log(x);
}

long double basic_exp(long double x) { return checked(std::exp(x)); }
long double basic_sin(long double x) { return std::sin(x); }
long double basic_cos(long double x) { return std::cos(x); }
long double basic_tan(long double x) { return checked(std::tan(x)); }
long double basic_atn(long double x) { return std::atan(x); }

long double basic_power(long double x, long double y) {
    // Must come before the multiplication below, where 1 / 0 would give infinity and so error 6
    // instead of 11.
    if (x == 0 && y < 0) return failed(kDivisionByZero);
    if (x < 0 && y != std::floor(y)) return failed(kIllegalFunctionCall);
    // Whole exponents multiply exactly, as the interpreters did, so 10^2 is 100 exactly.
    if (y == std::floor(y) && std::fabs(y) <= 64) {
        long double result = 1, base = x;
        // Squares the base once per bit of the exponent and multiplies in the set bits: 3^5 takes
        // 3, skips 9, then takes 81 for 243. Exponent 0 skips the loop and gives 1, even for 0^0.
        for (auto n = static_cast<int64_t>(std::fabs(y)); n > 0; n >>= 1) {
            if (n & 1) result *= base;
            base *= base;
        }
        return checked(y < 0 ? 1 / result : result);
    }
    return checked(std::pow(x, y));
}

long double basic_divide(long double x, long double y) {
    if (y == 0) return failed(kDivisionByZero);
    return checked(x / y);
}

int32_t basic_int_divide(int32_t x, int32_t y) {
    if (y == 0) return static_cast<int32_t>(failed(kDivisionByZero));
    // The quotient 2147483648 does not fit, and C++ leaves this division undefined.
    if (x == INT32_MIN && y == -1) return static_cast<int32_t>(failed(kOverflow));
    return x / y;
}

int32_t basic_mod(int32_t x, int32_t y) {
    if (y == 0) return static_cast<int32_t>(failed(kDivisionByZero));
    // The remainder is 0 for any x; answering here avoids the undefined INT32_MIN % -1.
    if (y == -1) return 0;
    // The result takes the sign of x: -7 MOD 2 is -1.
    return x % y;
}
