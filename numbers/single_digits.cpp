// The 7 significant digits of a SINGLE by exact integer arithmetic: a float is m × 2^q with
// m below 2^24, so m × 10^k × 2^q is m × 5^k shifted by q + k bits.
#include "numbers/private/single_digits.h"

#include <cmath>

namespace {

constexpr uint64_t kPowersOf5[17] = {
    1,       5,       25,       125,       625,        3125,       15625,       78125,       390625,
    1953125, 9765625, 48828125, 244140625, 1220703125, 6103515625, 30517578125, 152587890625};
constexpr uint64_t kSevenDigits = 10000000;

// m × 2^q × 10^k rounded down, and whether the part cut off rounds it up (ties to even).
// In the range served m × 5^k stays below 2^62 and the shift below 64 bits.
uint64_t scaled(uint64_t m, int32_t q, int32_t k, bool* round_up) {
    uint64_t n = m * kPowersOf5[k];
    int32_t shift = q + k;
    *round_up = false;
    if (shift >= 0) return n << shift;
    uint64_t whole = n >> -shift;
    uint64_t rest = n & ((uint64_t{1} << -shift) - 1);
    uint64_t half = uint64_t{1} << (-shift - 1);
    *round_up = rest > half || (rest == half && (whole & 1) != 0);
    return whole;
}

}  // namespace

bool single_seven_digits(float x, uint32_t* digits, int32_t* exponent) {
    float magnitude = std::fabs(x);
    if (!(magnitude >= 1e-9f && magnitude < 1e7f)) return false;
    int binary_exponent;
    float fraction = std::frexp(magnitude, &binary_exponent);  // in [0.5, 1)
    uint64_t m = static_cast<uint64_t>(std::ldexp(fraction, 24));
    int32_t q = binary_exponent - 24;
    // floor((b - 1) × log10 2) never exceeds the decimal exponent and is at most one below it;
    // 78913 / 2^18 is log10 2 to 6 digits.
    int32_t e = ((binary_exponent - 1) * 78913) >> 18;
    bool round_up;
    uint64_t whole = scaled(m, q, 6 - e, &round_up);
    if (whole >= kSevenDigits) whole = scaled(m, q, 6 - ++e, &round_up);
    whole += round_up ? 1 : 0;
    if (whole == kSevenDigits) {
        whole /= 10;
        ++e;
    }
    *digits = static_cast<uint32_t>(whole);
    *exponent = e;
    return true;
}
