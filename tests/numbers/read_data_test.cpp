// READ of numbers from DATA: conversions, range checks, rounding and the DATA position.
#include <cmath>
#include <cstring>

#include "tests/numbers/numbers_fixture.h"

namespace {

// Checks how numbers are read from DATA text: the value, the error and the position afterwards.
// The type argument joins a width in bits with a flag for float or unsigned, and no flag means
// signed. A successful read moves the position past the item and its comma, while a syntax error
// (2) or overflow (6) puts it back on the item; error 4 means the data has run out. take_error has
// to follow a read that may fail, because a pending error blocks further reads.
constexpr uint32_t kSingle = kTargetFloat | 32;
constexpr uint32_t kDouble = kTargetFloat | 64;
constexpr uint32_t kInteger = 16;
constexpr uint32_t kUInteger = kTargetUnsigned | 16;
constexpr uint32_t kLong = 32;
constexpr uint32_t kByte = kTargetUnsigned | 8;

using ReadDataTest = NumbersTest;

// Copies the number before the reset clears it, so the next read starts without an error.
int32_t take_error() {
    const int32_t number = pending_error;
    errors_reset_for_tests();
    return number;
}

// Only reinterprets the pointer; the text has to outlive the read.
const uint8_t* bytes(const char* text) { return reinterpret_cast<const uint8_t*>(text); }

// Integer targets round ties to even, 2.5 to 2 and 3.5 to 4, and the range applies to the rounded
// value: 255.4 fits a byte, 255.5 becomes 256 and overflows.
TEST_F(ReadDataTest, ItemsIntoEachTargetType) {
    struct Case {
        const char* data;
        uint32_t type;
        long double value;
        int32_t error;
    };
    // Hex and octal items give a bit pattern of the target's width: &HFFFF is -1 as signed 16-bit
    // and 65535 as unsigned, and &H10000 is too wide. 1.7976931348623158E308 overflows although
    // the nearest double to it is the largest finite one. Leading zeros of an exponent don't
    // count, and a hugely negative exponent gives 0 without an error.
    const Case cases[] = {
        {"1.5E3", kSingle, 1500, 0},
        {"2.5", kInteger, 2, 0},
        {"3.5", kInteger, 4, 0},
        {"-2.5", kInteger, -2, 0},
        {"32767", kInteger, 32767, 0},
        {"32768", kInteger, 0, 6},
        {"-32768", kInteger, -32768, 0},
        {"-32769", kInteger, 0, 6},
        {"&HFFFF", kInteger, -1, 0},
        {"&HFFFF", kUInteger, 65535, 0},
        {"&h7fff", kInteger, 32767, 0},
        {"&H10000", kInteger, 0, 6},
        {"&O177777", kInteger, -1, 0},
        {"&o17", kLong, 15, 0},
        {"&HFFFFFFFFFFFFFFFF", kLong, 0, 6},
        {"&H1FFFFFFFFFFFFFFFF", kDouble, 0, 6},
        {"1E39", kSingle, 0, 6},
        {"-1E39", kSingle, 0, 6},
        {"1E39", kDouble, 1e39L, 0},
        {"-1E39", kDouble, -1e39L, 0},
        {"1.7976931348623157E308", kDouble, 1.7976931348623157E308, 0},
        {"1.7976931348623158E308", kDouble, 0, 6},
        {"1E309", kDouble, 0, 6},
        {"1E-400", kDouble, 0, 0},
        {"-.05", kDouble, -0.05, 0},
        {"000.000", kDouble, 0, 0},
        {"5d-1", kDouble, 0.5, 0},
        {"+7", kByte, 7, 0},
        {"-1", kByte, 0, 6},
        {"255.4", kByte, 255, 0},
        {"255.5", kByte, 0, 6},
        {"", kSingle, 0, 4},
        {"1 2", kSingle, 0, 2},
        {"1..2", kSingle, 0, 2},
        {"1E2E3", kSingle, 0, 2},
        {"--1", kSingle, 0, 2},
        {"&X1", kSingle, 0, 2},
        {"&H1G", kSingle, 0, 2},
        {"12a", kInteger, 0, 2},
        {"1E1234567890123456789", kDouble, 0, 6},
        {"1E000000000000000000000001", kDouble, 10, 0},
        {"1E9223372036854775800", kDouble, 0, 6},
        {"1E-922337203685477580", kDouble, 0, 0},
    };
    for (const Case& c : cases) {
        int64_t position = 0;
        const long double value =
            read_number(bytes(c.data), &position, std::strlen(c.data), c.type);
        EXPECT_EQ(take_error(), c.error) << c.data;
        // Compares in the target's precision, because the extended values may differ: the expected
        // -0.05 is itself a double literal.
        if (c.type == kSingle) {
            EXPECT_EQ(static_cast<float>(value), static_cast<float>(c.value)) << c.data;
        } else {
            EXPECT_EQ(static_cast<double>(value), static_cast<double>(c.value)) << c.data;
        }
        // Success and error 4 leave the position at the end of the text; for the empty item that
        // is also 0.
        const bool restored = c.error == 2 || c.error == 6;
        EXPECT_EQ(position, restored ? 0 : static_cast<int64_t>(std::strlen(c.data))) << c.data;
    }
}

TEST_F(ReadDataTest, AListOfItemsAndItsPosition) {
    const char* data = "1,,&,-3.25,1 2,4";
    const int64_t length = std::strlen(data);
    int64_t position = 0;
    struct Step {
        long double value;
        int32_t error;
        int64_t position;
    };
    // The positions are those after each read. "1" ends at the comma at 1, so the next item starts
    // at 2; the empty item and the lone "&" both read as 0 without an error. "1 2" at 11 fails
    // twice, since a failed read does not step over its item.
    const Step steps[] = {{1, 0, 2}, {0, 0, 3}, {0, 0, 5}, {-3.25, 0, 11}, {0, 2, 11}, {0, 2, 11}};
    for (const Step& step : steps) {
        EXPECT_EQ(read_number(bytes(data), &position, length, kDouble), step.value);
        EXPECT_EQ(take_error(), step.error);
        EXPECT_EQ(position, step.position);
    }
    // Skips the bad item by hand: "4" is at index 15, the last character.
    position = 15;
    EXPECT_EQ(read_number(bytes(data), &position, length, kDouble), 4);
    read_number(bytes(data), &position, length, kDouble);
    EXPECT_EQ(take_error(), 4) << "past the last item";
    EXPECT_EQ(position, length);
}

// These readers round halves away from zero, unlike read_number: 2.5 gives 3 and -2.5 gives -3. So
// -0.5 overflows an unsigned target, being rounded to -1, while -0.4 reads as 0.
TEST_F(ReadDataTest, SixtyFourBitTargets) {
    struct Case {
        const char* data;
        bool is_unsigned;
        uint64_t value;
        int32_t error;
    };
    // Signed results are held as their unsigned bit pattern, so one column serves both readers;
    // 1ull << 63 is the most negative value.
    const Case cases[] = {
        {"9223372036854775807", false, 9223372036854775807ull, 0},
        {"9223372036854775808", false, 0, 6},
        {"-9223372036854775808", false, 1ull << 63, 0},
        {"-9223372036854775809", false, 0, 6},
        {"9223372036854775807.5", false, 0, 6},
        {"9.2233720368547758E18", false, 9223372036854775800ull, 0},
        {"1E19", false, 0, 6},
        {"2.5", false, 3, 0},
        {"-2.5", false, static_cast<uint64_t>(-3), 0},
        {"0.5", false, 1, 0},
        {"0.05", false, 0, 0},
        {"0.49", false, 0, 0},
        {"&HFFFFFFFFFFFFFFFF", false, static_cast<uint64_t>(-1), 0},
        {"&H10000000000000000", false, 0, 6},
        {"&O1777777777777777777777", false, static_cast<uint64_t>(-1), 0},
        {"&O2000000000000000000000", false, 0, 6},
        {"18446744073709551615", true, 18446744073709551615ull, 0},
        {"18446744073709551616", true, 0, 6},
        {"18446744073709551615.5", true, 0, 6},
        {"1E20", true, 0, 6},
        {"-1", true, 0, 6},
        {"-0.5", true, 0, 6},
        {"-0.4", true, 0, 0},
        {"&HFFFFFFFFFFFFFFFF", true, 18446744073709551615ull, 0},
        {"", true, 0, 4},
        {"x", false, 0, 2},
    };
    for (const Case& c : cases) {
        int64_t position = 0;
        const int64_t length = std::strlen(c.data);
        const uint64_t value =
            c.is_unsigned ? read_uint64(bytes(c.data), &position, length)
                          : static_cast<uint64_t>(read_int64(bytes(c.data), &position, length));
        EXPECT_EQ(take_error(), c.error) << c.data;
        EXPECT_EQ(value, c.value) << c.data;
    }
}

// The limit is on the number of digits, not on the size of the value. 256 nines are accepted and
// 257 are not, and 257 hex zeros overflow although their value is 0. Zeros after the point don't
// count towards it, so the fraction with 300 of them is read.
TEST_F(ReadDataTest, TooManyDigitsOverflow) {
    const std::string long_run = "1" + std::string(256, '0');
    const std::string long_fraction = "0." + std::string(300, '0') + "1";
    const std::string long_hex = "&H" + std::string(257, '0');
    struct Case {
        std::string data;
        int32_t error;
    };
    const Case cases[] = {{long_run, 6},
                          {long_fraction, 0},
                          {long_hex, 6},
                          {std::string(256, '9'), 0},
                          {std::string(257, '9'), 6},
                          {"1E" + std::string(19, '1'), 6}};
    for (const Case& c : cases) {
        int64_t position = 0;
        read_number(bytes(c.data.c_str()), &position, c.data.size(), kDouble);
        EXPECT_EQ(take_error(), c.error) << c.data.substr(0, 20);
        EXPECT_EQ(position, c.error ? 0 : static_cast<int64_t>(c.data.size()));
    }
}

TEST_F(ReadDataTest, NothingHappensWhileAnErrorIsPending) {
    runtime_error(5);
    int64_t position = 0;
    EXPECT_EQ(read_number(bytes("7"), &position, 1, kDouble), 0);
    EXPECT_EQ(read_int64(bytes("7"), &position, 1), 0);
    EXPECT_EQ(position, 0);
    // Still 5, so the blocked reads did not replace the first error. This comes last because
    // take_error clears it.
    EXPECT_EQ(take_error(), 5);
}

}  // namespace
