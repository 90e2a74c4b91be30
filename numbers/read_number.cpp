// READ and INPUT # of numbers: an item is scanned, converted and checked against its target.
#include <cmath>

#include "errors/errors.h"
#include "numbers/numbers.h"
#include "numbers/private/numeric_item.h"

namespace {

// Reads one number from DATA or a file and returns it in the range of its target. A scanner fills
// the process-wide scanned_item, scan_failed turns its result code into an error, and a conversion
// then checks the value. These steps must run in that order, and a new scan replaces the item.
// Each entry returns 0 at once while an error is pending, and 0 when the read fails, so callers
// must look at pending_error to tell a failure from a real zero.
constexpr uint32_t kUnsignedBit = 1u << 28;
constexpr uint32_t kFloatBit = 1u << 29;
constexpr long double kLargestSingle = 3.402823466E+38L;
constexpr long double kTwoTo63 = 9223372036854775808.0L;

// The scanner result as an error: READ and INPUT # differ for a missing or malformed item.
bool scan_failed(int32_t code, bool from_data) {
    if (code == kItemRead) return false;
    if (code == kTooManyDigits) runtime_error(6);
    if (code == kNoItem) runtime_error(from_data ? 4 : 62);
    // A failed file item raises no error here, but still returns true so that the entry gives 0.
    if (code == kItemFailed && from_data) runtime_error(2);
    return true;
}

// Range checks of an integer target of n bits; an &H or &O item fills the bit pattern.
bool fit_integer(long double value, uint32_t type, long double* result) {
    if (value < -kTwoTo63 || value > kTwoTo63) return false;
    const int64_t rounded = round_to_int64(value);
    const int bits = static_cast<int>(type & 0x1FF);
    // The low nine bits of the type are the size. A 64-bit target needs no narrower check, and
    // returning here keeps the shifts below from using a count of 64.
    if (bits < 1 || bits > 63) {
        *result = static_cast<long double>(rounded);
        return true;
    }
    const bool pattern = scanned_item.radix != kDecimal;
    if ((type & kUnsignedBit) || pattern) {
        if (rounded < 0 || rounded > (int64_t{1} << bits) - 1) return false;
        const bool sign_bit = (rounded >> (bits - 1)) & 1;
        // For a signed 16-bit target &HFFFF is 65535 with the top bit set, so it becomes 65535 -
        // 65536 = -1. The decimal item 65535 is refused further down, where the limit is 32767.
        const bool make_negative = pattern && !(type & kUnsignedBit) && sign_bit;
        *result =
            static_cast<long double>(make_negative ? rounded - (int64_t{1} << bits) : rounded);
        return true;
    }
    const int64_t high = (int64_t{1} << (bits - 1)) - 1;
    if (rounded < -high - 1 || rounded > high) return false;
    *result = static_cast<long double>(rounded);
    return true;
}

// Converts the scanned item for its target; false after raising error 6.
bool store_value(uint32_t type, long double* result) {
    double value = 0;
    if (!item_to_double(scanned_item, &value)) return runtime_error(6), false;
    *result = value;
    if (type & kFloatBit) {
        // Only floating targets under 64 bits have the SINGLE limit: 1E+39 is error 6 there but
        // fits a DOUBLE.
        if ((type & 0x1FF) < 64 && std::fabs(static_cast<long double>(value)) > kLargestSingle) {
            return runtime_error(6), false;
        }
        return true;
    }
    if (!fit_integer(value, type, result)) return runtime_error(6), false;
    return true;
}

// Restores the DATA position after a syntax error or an overflow, so the item can be read again.
void restore_after(int64_t* position, int64_t start) {
    if (pending_error == 2 || pending_error == 6) *position = start;
}

}  // namespace

long double read_number(const uint8_t* data, int64_t* position, int64_t length, uint32_t type) {
    if (pending_error) return 0;
    const int64_t start = *position;
    long double result = 0;
    // The scan moves the position, so the start is saved first. store_value runs only after a good
    // scan and never sees a half-filled item.
    if (scan_failed(scan_data_item(data, position, length), true) || !store_value(type, &result)) {
        restore_after(position, start);
        return 0;
    }
    return result;
}

// Converts straight from the scanned digits, because a double's 53-bit precision cannot hold every
// 64-bit integer.
int64_t read_int64(const uint8_t* data, int64_t* position, int64_t length) {
    if (pending_error) return 0;
    const int64_t start = *position;
    int64_t value = 0;
    if (scan_failed(scan_data_item(data, position, length), true))
        return restore_after(position, start), 0;
    // restore_after looks at pending_error, so it has to follow runtime_error.
    if (!item_to_int64(scanned_item, &value))
        return runtime_error(6), restore_after(position, start), 0;
    return value;
}

uint64_t read_uint64(const uint8_t* data, int64_t* position, int64_t length) {
    if (pending_error) return 0;
    const int64_t start = *position;
    uint64_t value = 0;
    if (scan_failed(scan_data_item(data, position, length), true))
        return restore_after(position, start), 0;
    if (!item_to_uint64(scanned_item, &value))
        return runtime_error(6), restore_after(position, start), 0;
    return value;
}

long double file_input_number(int32_t number, uint32_t type) {
    if (pending_error) return 0;
    long double result = 0;
    if (scan_failed(scan_file_item(number), false) || !store_value(type, &result)) return 0;
    // An error can be pending even though the item was scanned and converted; the value is then
    // dropped for 0.
    return pending_error ? 0 : result;
}

int64_t file_input_int64(int32_t number) {
    if (pending_error) return 0;
    int64_t value = 0;
    if (scan_failed(scan_file_item(number), false)) return 0;
    if (!item_to_int64(scanned_item, &value)) return runtime_error(6), 0;
    return pending_error ? 0 : value;
}

uint64_t file_input_uint64(int32_t number) {
    if (pending_error) return 0;
    uint64_t value = 0;
    if (scan_failed(scan_file_item(number), false)) return 0;
    if (!item_to_uint64(scanned_item, &value)) return runtime_error(6), 0;
    return pending_error ? 0 : value;
}
