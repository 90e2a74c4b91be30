// MKI$, CVI and their relatives: numbers packed into strings of their little-endian bytes.
#include <bit>
#include <cstring>

#include "errors/errors.h"
#include "strings/strings.h"

// Packing copies a value's own bytes into a new temporary string and zero-fills any tail;
// unpacking checks the length, then copies the bytes back. The fixed-size functions take both
// sizes from their type through the templates, while the extended and bit-count forms pass them
// explicitly. Bytes beyond the needed length are ignored on reading. A short string or a bad bit
// count raises error 5, and the caller still gets a result: zero, or an empty temporary.
static_assert(std::endian::native == std::endian::little, "packed strings copy the native bytes");

namespace {

// The 80-bit extended value: 10 significant bytes, packed into 32.
constexpr int32_t kExtendedBytes = 10;
// Also the minimum length on reading: a string of just the 10 significant bytes is refused.
constexpr int32_t kExtendedPackedBytes = 32;

// A temporary of `length` bytes: the value's `size` bytes, then zeros.
string_desc* pack(const void* value, int32_t size, int32_t length) {
    string_desc* s = string_new(length, true);
    std::memcpy(s->chars, value, size_t(size));
    std::memset(s->chars + size, 0, size_t(length - size));
    return s;
}

template <typename T>
string_desc* pack(T value) {
    return pack(&value, sizeof value, sizeof value);
}

// False (and error 5) when s holds fewer than `needed` bytes.
bool unpack(const string_desc* s, void* value, int32_t size, int32_t needed) {
    if (s->len < needed) {
        runtime_error(5);
        return false;
    }
    std::memcpy(value, s->chars, size_t(size));
    return true;
}

template <typename T>
T unpack(const string_desc* s) {
    T value{};
    return unpack(s, &value, sizeof value, sizeof value) ? value : T{};
}

bool valid_bit_count(int32_t bits) {
    if (bits >= 1 && bits <= 64) return true;
    runtime_error(5);
    return false;
}

// 64 is handled apart because shifting a 64-bit value by 64 is undefined. For 12 bits the mask is
// 0xFFF.
uint64_t low_bits(uint64_t value, int32_t bits) {
    return bits == 64 ? value : value & ((uint64_t{1} << bits) - 1);
}

// Rounds up to whole bytes: 1 bit takes 1, 12 take 2, 64 take 8, so a valid count never exceeds a
// uint64_t.
int32_t bytes_for_bits(int32_t bits) { return (bits + 7) / 8; }

}  // namespace

string_desc* string_pack_int8(int8_t value) { return pack(value); }
string_desc* string_pack_uint8(uint8_t value) { return pack(value); }
string_desc* string_pack_int16(int16_t value) { return pack(value); }
string_desc* string_pack_uint16(uint16_t value) { return pack(value); }
string_desc* string_pack_int32(int32_t value) { return pack(value); }
string_desc* string_pack_uint32(uint32_t value) { return pack(value); }
string_desc* string_pack_int64(int64_t value) { return pack(value); }
string_desc* string_pack_uint64(uint64_t value) { return pack(value); }
string_desc* string_pack_single(float value) { return pack(value); }
string_desc* string_pack_double(double value) { return pack(value); }

string_desc* string_pack_extended(long double value) {
    return pack(&value, kExtendedBytes, kExtendedPackedBytes);
}

// The value masked to `bits` bits; a bit count outside 1 to 64 is error 5.
string_desc* string_pack_bits(uint64_t value, int32_t bits) {
    if (!valid_bit_count(bits)) return string_new(0, true);
    uint64_t masked = low_bits(value, bits);
    return pack(&masked, bytes_for_bits(bits), bytes_for_bits(bits));
}

int8_t string_unpack_int8(string_desc* s) { return unpack<int8_t>(s); }
uint8_t string_unpack_uint8(string_desc* s) { return unpack<uint8_t>(s); }
int16_t string_unpack_int16(string_desc* s) { return unpack<int16_t>(s); }
uint16_t string_unpack_uint16(string_desc* s) { return unpack<uint16_t>(s); }
int32_t string_unpack_int32(string_desc* s) { return unpack<int32_t>(s); }
uint32_t string_unpack_uint32(string_desc* s) { return unpack<uint32_t>(s); }
int64_t string_unpack_int64(string_desc* s) { return unpack<int64_t>(s); }
uint64_t string_unpack_uint64(string_desc* s) { return unpack<uint64_t>(s); }
float string_unpack_single(string_desc* s) { return unpack<float>(s); }
double string_unpack_double(string_desc* s) { return unpack<double>(s); }

long double string_unpack_extended(string_desc* s) {
    long double value = 0;
    return unpack(s, &value, kExtendedBytes, kExtendedPackedBytes) ? value : 0;
}

uint64_t string_unpack_ubits(string_desc* s, int32_t bits) {
    if (!valid_bit_count(bits)) return 0;
    // Must start at zero: for fewer than 57 bits the copy leaves the upper bytes untouched.
    uint64_t value = 0;
    if (!unpack(s, &value, bytes_for_bits(bits), bytes_for_bits(bits))) return 0;
    // The last byte may carry bits above the count: with 12 bits, bytes FF FF give 0x0FFF.
    return low_bits(value, bits);
}

// Bit bits-1 is copied into every higher bit.
int64_t string_unpack_bits(string_desc* s, int32_t bits) {
    uint64_t value = string_unpack_ubits(s, bits);
    // A bad count has already raised its error and given 0; leaving here keeps it out of the shift
    // below.
    if (bits < 1 || bits >= 64) return int64_t(value);
    uint64_t sign = uint64_t{1} << (bits - 1);
    // With 4 bits the sign is 8: 15 becomes 7, then -1; 7 becomes 15, then 7 again. Unsigned
    // wraparound makes the subtraction well defined.
    return int64_t((value ^ sign) - sign);
}
