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

// Mantissa bits stored below the sign in an MBF value of `bytes` bytes: 23 in a single, 55 in
// a double (the leading one is implied).
int stored_bits_of(int bytes) { return 8 * bytes - 9; }

// A finite value as the `bytes` bytes (4 or 8) of an MBF number. False, with nothing written,
// when it is too big; a value too small for exponent 1 becomes zero.
bool write_mbf(long double value, uint8_t* mbf, int bytes) {
    if (!std::isfinite(value)) return false;
    int power = 0;
    long double fraction = std::frexp(std::fabs(value), &power);  // in [0.5, 1), or 0
    int exponent = power + 128;
    if (exponent > 255) return false;
    if (value == 0 || exponent < 1) {
        std::memset(mbf, 0, size_t(bytes));
        return true;
    }
    int stored_bits = stored_bits_of(bytes);
    uint64_t mantissa = uint64_t(std::ldexp(fraction, stored_bits + 1));  // exact: fewer bits
    uint64_t field = mantissa & ((uint64_t{1} << stored_bits) - 1);
    if (std::signbit(value)) field |= uint64_t{1} << stored_bits;
    for (int i = 0; i < bytes - 1; ++i) mbf[i] = uint8_t(field >> (8 * i));
    mbf[bytes - 1] = uint8_t(exponent);
    return true;
}

// The exact value of an MBF number (the leading one restored above the stored bits).
long double read_mbf(const uint8_t* mbf, int bytes) {
    int exponent = mbf[bytes - 1];
    if (exponent == 0) return 0;
    int stored_bits = stored_bits_of(bytes);
    uint64_t field = 0;
    for (int i = 0; i < bytes - 1; ++i) field |= uint64_t(mbf[i]) << (8 * i);
    bool negative = (field >> stored_bits) & 1;
    uint64_t mantissa = (field & ((uint64_t{1} << stored_bits) - 1)) | (uint64_t{1} << stored_bits);
    long double magnitude =
        std::ldexp(static_cast<long double>(mantissa), exponent - 128 - (stored_bits + 1));
    return negative ? -magnitude : magnitude;
}

// MKSMBF$ and MKDMBF$: a temporary of the value's `bytes` MBF bytes; error 5 and an empty
// temporary when it has no MBF form.
string_desc* pack_mbf(long double value, int bytes) {
    uint8_t mbf[8];
    if (!write_mbf(value, mbf, bytes)) {
        runtime_error(5);
        return string_new(0, true);
    }
    string_desc* s = string_new(bytes, true);
    std::memcpy(s->chars, mbf, size_t(bytes));
    return s;
}

// CVSMBF and CVDMBF: the value of the first `bytes` bytes; error 5 and 0 when s is shorter.
long double unpack_mbf(const string_desc* s, int bytes) {
    if (s->len < bytes) {
        runtime_error(5);
        return 0;
    }
    return read_mbf(s->chars, bytes);
}

}  // namespace

// Zero (and anything below 2^-128) is written as all zeros; 2^127 and up, infinities and NaNs
// have no MBF form.
bool single_to_mbf(float value, uint8_t mbf[4]) { return write_mbf(value, mbf, 4); }

// Exponent bytes 1 and 2 land among the IEEE denormals and are rounded to the nearest.
bool mbf_to_single(const uint8_t mbf[4], float* value) {
    *value = static_cast<float>(read_mbf(mbf, 4));
    return true;
}

bool double_to_mbf(double value, uint8_t mbf[8]) { return write_mbf(value, mbf, 8); }

// 56 mantissa bits round to the nearest of IEEE's 53 (ties to even).
bool mbf_to_double(const uint8_t mbf[8], double* value) {
    *value = static_cast<double>(read_mbf(mbf, 8));
    return true;
}

string_desc* string_pack_single_mbf(float value) { return pack_mbf(value, 4); }
string_desc* string_pack_double_mbf(double value) { return pack_mbf(value, 8); }

float string_unpack_single_mbf(string_desc* s) { return static_cast<float>(unpack_mbf(s, 4)); }
double string_unpack_double_mbf(string_desc* s) { return static_cast<double>(unpack_mbf(s, 8)); }
