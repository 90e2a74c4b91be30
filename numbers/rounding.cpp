// Rounding of floating-point values to integers, to nearest with ties to even.
#include <cmath>
#include <limits>

#include "numbers/numbers.h"

namespace {

constexpr int64_t kInvalidInt64 = std::numeric_limits<int64_t>::min();
constexpr int32_t kInvalidInt32 = std::numeric_limits<int32_t>::min();
constexpr long double kTwoTo63 = 9223372036854775808.0L;

// The conversion of the floating-point unit: nearest, ties to even (the rounding mode is never
// changed), and its invalid-conversion result, the most negative integer, for NaN and values
// out of range; checked here because llrintl's out-of-range result is not the C library's promise.
int64_t nearest_int64(long double x) {
    long double r = std::nearbyint(x);
    if (!(r >= -kTwoTo63 && r < kTwoTo63)) return kInvalidInt64;
    return static_cast<int64_t>(r);
}

int32_t nearest_int32(double x) {
    double r = std::nearbyint(x);
    if (!(r >= -2147483648.0 && r <= 2147483647.0)) return kInvalidInt32;
    return static_cast<int32_t>(r);
}

}  // namespace

// Used for SINGLE subscripts and integer targets: 2^63 up to 2^64 - 1 come out as their
// unsigned 64-bit pattern.
int64_t round_to_int64(long double x) {
    if (x > 9223372036854775807.0L) {
        int64_t low = nearest_int64(x - kTwoTo63);
        return static_cast<int64_t>(static_cast<uint64_t>(low) | (uint64_t{1} << 63));
    }
    return nearest_int64(x);
}

int64_t round_to_int64_signed(long double x) { return nearest_int64(x); }

int32_t round_single_to_int32(float x) { return nearest_int32(x); }

int32_t round_double_to_int32(double x) { return nearest_int32(x); }
