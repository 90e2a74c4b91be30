// BASIC's numeric conversions and math functions. Every function returns a harmless 0 after it
// raises an error: 5 for an argument out of the function's range, 6 for a result the target
// type cannot hold, 11 for a division by zero. Arithmetic runs in extended precision; the
// conversions round to the stored type, ties to even. Program thread only.
#pragma once

#include <cstdint>

// Stores into a type (and CSNG, CDBL, CINT, CLNG): error 6 when the value does not fit.
float to_single(long double x);
double to_double(long double x);
int16_t to_int16(long double x);
int32_t to_int32(long double x);
// The operand of AND, OR, NOT, XOR, EQV, IMP, \ and MOD: a 32-bit integer (error 6 beyond).
int32_t to_logical(long double x);

long double basic_abs(long double x);
long double basic_sgn(long double x);
long double basic_int(long double x);  // floor
long double basic_fix(long double x);  // toward zero
long double basic_sqr(long double x);  // error 5 below 0
long double basic_log(long double x);  // error 5 at or below 0
long double basic_exp(long double x);  // error 6 beyond the double range
long double basic_sin(long double x);
long double basic_cos(long double x);
long double basic_tan(long double x);
long double basic_atn(long double x);
long double basic_power(long double x, long double y);   // x ^ y
long double basic_divide(long double x, long double y);  // x / y
int32_t basic_int_divide(int32_t x, int32_t y);          // x \ y
int32_t basic_mod(int32_t x, int32_t y);                 // x MOD y
