// Exact decimal digits of a SINGLE without the C library's formatting.
#pragma once

#include <cstdint>

// The magnitude of x rounded to 7 significant digits, to nearest with ties to even, as
// "% .6E" rounds it: *digits in 1,000,000 ... 9,999,999 and *exponent the power of ten of the
// first digit. False for magnitudes outside 1E-9 up to below 1E+7 (zero, NaN included).
bool single_seven_digits(float x, uint32_t* digits, int32_t* exponent);
