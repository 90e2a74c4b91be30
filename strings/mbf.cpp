// Microsoft Binary Format: MKSMBF$, CVSMBF, MKDMBF$ and CVDMBF, and their converters.
//
// An MBF value is 0.1mmm... (binary) x 2^(exponent - 128): the exponent byte is last, 0 means
// zero, and the sign sits above the mantissa bits below it (bit 7 of byte 2 in a single, of
// byte 6 in a double). The whole MBF range lies inside the IEEE double range, so only singles
// can be too big to read; writing refuses 2^127 and up and turns anything below 2^-128 into 0.
#include <cmath>
#include <cstring>

#include "errors/errors.h"
#include "strings/strings.h"

namespace {

// A finite value as an MBF sign, exponent byte and mantissa of `bits` bits (the leading one
// included). False when it is too big; a value too small for exponent 1 becomes zero.
bool to_mbf_parts(long double value, int bits, bool* negative, int* exponent, uint64_t* mantissa) {
    if (!std::isfinite(value)) return false;
    *negative = std::signbit(value);
    *exponent = 0;
    *mantissa = 0;
    if (value == 0) return true;
    int power = 0;
    long double fraction = std::frexp(std::fabs(value), &power);  // in [0.5, 1)
    if (power + 128 > 255) return false;
    if (power + 128 < 1) return true;
    *exponent = power + 128;
    *mantissa = uint64_t(std::ldexp(fraction, bits));  // exact: the source has fewer bits
    return true;
}

// The bytes of an MBF value whose mantissa field has `stored_bits` bits below the sign.
void write_mbf(uint8_t* mbf, int bytes, int stored_bits, bool negative, int exponent,
               uint64_t mantissa) {
    if (exponent == 0) {
        std::memset(mbf, 0, size_t(bytes));
        return;
    }
    uint64_t field = mantissa & ((uint64_t{1} << stored_bits) - 1);
    if (negative) field |= uint64_t{1} << stored_bits;
    for (int i = 0; i < bytes - 1; ++i) mbf[i] = uint8_t(field >> (8 * i));
    mbf[bytes - 1] = uint8_t(exponent);
}

// The exact value of an MBF number (the leading one restored above the stored bits).
long double read_mbf(const uint8_t* mbf, int bytes, int stored_bits) {
    int exponent = mbf[bytes - 1];
    if (exponent == 0) return 0;
    uint64_t field = 0;
    for (int i = 0; i < bytes - 1; ++i) field |= uint64_t(mbf[i]) << (8 * i);
    bool negative = (field >> stored_bits) & 1;
    uint64_t mantissa = (field & ((uint64_t{1} << stored_bits) - 1)) | (uint64_t{1} << stored_bits);
    long double magnitude =
        std::ldexp(static_cast<long double>(mantissa), exponent - 128 - (stored_bits + 1));
    return negative ? -magnitude : magnitude;
}

}  // namespace

// Zero (and anything below 2^-128) is written as all zeros; 2^127 and up, infinities and NaNs
// have no MBF form.
bool single_to_mbf(float value, uint8_t mbf[4]) {
    bool negative = false;
    int exponent = 0;
    uint64_t mantissa = 0;
    if (!to_mbf_parts(value, 24, &negative, &exponent, &mantissa)) return false;
    write_mbf(mbf, 4, 23, negative, exponent, mantissa);
    return true;
}

// Exponent bytes 1 and 2 land among the IEEE denormals and are rounded to the nearest.
bool mbf_to_single(const uint8_t mbf[4], float* value) {
    *value = static_cast<float>(read_mbf(mbf, 4, 23));
    return true;
}

bool double_to_mbf(double value, uint8_t mbf[8]) {
    bool negative = false;
    int exponent = 0;
    uint64_t mantissa = 0;
    if (!to_mbf_parts(value, 56, &negative, &exponent, &mantissa)) return false;
    write_mbf(mbf, 8, 55, negative, exponent, mantissa);
    return true;
}

// 56 mantissa bits round to the nearest of IEEE's 53 (ties to even).
bool mbf_to_double(const uint8_t mbf[8], double* value) {
    *value = static_cast<double>(read_mbf(mbf, 8, 55));
    return true;
}

string_desc* string_pack_single_mbf(float value) {
    uint8_t mbf[4];
    if (!single_to_mbf(value, mbf)) {
        runtime_error(5);
        return string_new(0, true);
    }
    string_desc* s = string_new(4, true);
    std::memcpy(s->chars, mbf, sizeof mbf);
    return s;
}

string_desc* string_pack_double_mbf(double value) {
    uint8_t mbf[8];
    if (!double_to_mbf(value, mbf)) {
        runtime_error(5);
        return string_new(0, true);
    }
    string_desc* s = string_new(8, true);
    std::memcpy(s->chars, mbf, sizeof mbf);
    return s;
}

float string_unpack_single_mbf(string_desc* s) {
    float value = 0;
    if (s->len < 4 || !mbf_to_single(s->chars, &value)) {
        runtime_error(5);
        return 0;
    }
    return value;
}

double string_unpack_double_mbf(string_desc* s) {
    double value = 0;
    if (s->len < 8 || !mbf_to_double(s->chars, &value)) {
        runtime_error(5);
        return 0;
    }
    return value;
}
