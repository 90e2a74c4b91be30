// MKI$, CVI and their relatives: packed bytes, round trips and strings too short to unpack.
#include <cfloat>
#include <cmath>
#include <functional>
#include <limits>

#include "strings_fixture.h"

namespace {

// Checks the bytes that the string_pack_ functions produce, then that the string_unpack_ functions
// read values back from packed or hand-written bytes. The last test covers failures: too few
// bytes, or a bit count outside 1 to 64, must give zero and set pending_error to 5. Tables of
// cases drive most tests, with bytes() building the expected data from ints, so that values above
// 0x7F need no cast and zero bytes are kept. The fixture clears the error before each test.
std::string bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s.push_back(char(v));
    return s;
}

}  // namespace

TEST_F(StringsTest, PackedBytesAreLittleEndian) {
    struct Case {
        const char* name;
        // Deferring the call gives packers with different parameter types one signature and
        // creates each string only when its case runs.
        std::function<string_desc*()> pack;
        std::string expected;
    };
    // The low byte comes first: 258 is 0x0102 and packs as 02 01. A bit field is masked and then
    // rounded up to whole bytes, so 9 bits of 0x3FF keep 0x1FF and give FF 01. Widths of 0 and 65
    // give an empty string.
    const Case cases[] = {
        {"MKI$(-2)", [] { return string_pack_int16(-2); }, bytes({0xFE, 0xFF})},
        {"MKI$(258)", [] { return string_pack_int16(258); }, bytes({0x02, 0x01})},
        {"MKL$(-1)", [] { return string_pack_int32(-1); }, bytes({0xFF, 0xFF, 0xFF, 0xFF})},
        {"uint32", [] { return string_pack_uint32(0x01020304); }, bytes({4, 3, 2, 1})},
        {"int8", [] { return string_pack_int8(-128); }, bytes({0x80})},
        {"uint8", [] { return string_pack_uint8(7); }, bytes({7})},
        {"uint16", [] { return string_pack_uint16(0xBEEF); }, bytes({0xEF, 0xBE})},
        {"int64", [] { return string_pack_int64(1); }, bytes({1, 0, 0, 0, 0, 0, 0, 0})},
        {"uint64", [] { return string_pack_uint64(~uint64_t{0}); }, std::string(8, '\xff')},
        {"MKS$(1)", [] { return string_pack_single(1.0f); }, bytes({0, 0, 0x80, 0x3F})},
        {"MKD$(1)", [] { return string_pack_double(1.0); }, bytes({0, 0, 0, 0, 0, 0, 0xF0, 0x3F})},
        {"9 bits of 0x3FF", [] { return string_pack_bits(0x3FF, 9); }, bytes({0xFF, 0x01})},
        {"8 bits of 0x1FF", [] { return string_pack_bits(0x1FF, 8); }, bytes({0xFF})},
        {"1 bit of 3", [] { return string_pack_bits(3, 1); }, bytes({0x01})},
        {"64 bits", [] { return string_pack_bits(~uint64_t{0}, 64); }, std::string(8, '\xff')},
        {"0 bits", [] { return string_pack_bits(1, 0); }, ""},
        {"65 bits", [] { return string_pack_bits(1, 65); }, ""},
    };
    for (const Case& c : cases) {
        string_desc* s = c.pack();
        EXPECT_EQ(text(s), c.expected) << c.name;
        // Holds for the empty results of 0 and 65 bits too.
        EXPECT_TRUE(s->is_temp) << c.name;
    }
}

TEST_F(StringsTest, ExtendedPacksTenBytesThenZeros) {
    // One third has no finite binary form, so precision lost by going through a double would show
    // in the round trip.
    long double value = 1.0L / 3;
    string_desc* s = string_pack_extended(value);
    ASSERT_EQ(s->len, 32);
    // Only the ten bytes that hold the x87 value are compared; the rest of a long double is
    // padding with no defined content.
    EXPECT_EQ(std::memcmp(s->chars, &value, 10), 0);
    EXPECT_EQ(text(s).substr(10), std::string(22, '\0'));
    EXPECT_EQ(string_unpack_extended(s), value);
}

TEST_F(StringsTest, UnpackingReadsTheFirstBytesBack) {
    EXPECT_EQ(string_unpack_int16(string_pack_int16(-12345)), -12345);
    EXPECT_EQ(string_unpack_uint16(string_pack_uint16(65535)), 65535);
    EXPECT_EQ(string_unpack_int32(string_pack_int32(INT32_MIN)), INT32_MIN);
    EXPECT_EQ(string_unpack_uint32(string_pack_uint32(UINT32_MAX)), UINT32_MAX);
    EXPECT_EQ(string_unpack_int64(string_pack_int64(INT64_MIN)), INT64_MIN);
    EXPECT_EQ(string_unpack_uint64(string_pack_uint64(UINT64_MAX)), UINT64_MAX);
    EXPECT_EQ(string_unpack_int8(string_pack_int8(-5)), -5);
    EXPECT_EQ(string_unpack_uint8(string_pack_uint8(250)), 250);
    EXPECT_EQ(string_unpack_single(string_pack_single(-0.1f)), -0.1f);
    EXPECT_EQ(string_unpack_double(string_pack_double(DBL_MIN)), DBL_MIN);
    // NaN is unequal even to itself, so EXPECT_EQ could not check it.
    EXPECT_TRUE(std::isnan(string_unpack_double(string_pack_double(std::nan("")))));
    EXPECT_EQ(string_unpack_int16(literal("\x01\x02 and more")), 0x0201)
        << "longer strings are fine";
    EXPECT_EQ(pending_error, 0);
}

TEST_F(StringsTest, BitFieldsMaskAndSignExtend) {
    struct Case {
        std::string packed;
        int32_t bits;
        int64_t signed_value;
        uint64_t unsigned_value;
    };
    // The top bit of the field decides the sign: 00 08 is 0x800, whose bit 11 is set, so 12 bits
    // read as 2048 - 4096 = -2048. Bits above the field must be ignored, as in the last case,
    // where only bit 63 lies outside the 63 bits and the result stays 127.
    const Case cases[] = {
        {bytes({0x00, 0x08}), 12, -2048, 0x800},
        {bytes({0xFF, 0x07}), 12, 2047, 0x7FF},
        {bytes({0xFF, 0xFF}), 12, -1, 0xFFF},
        {bytes({0x01}), 1, -1, 1},
        {bytes({0xFE}), 1, 0, 0},
        {std::string(8, '\xff'), 64, -1, UINT64_MAX},
        {bytes({0x7F, 0, 0, 0, 0, 0, 0, 0x80}), 63, 127, 127},
    };
    for (const Case& c : cases) {
        string_desc* s = literal(c.packed);
        EXPECT_EQ(string_unpack_bits(s, c.bits), c.signed_value) << c.bits << " bits";
        EXPECT_EQ(string_unpack_ubits(s, c.bits), c.unsigned_value) << c.bits << " bits";
    }
    for (int32_t bits = 1; bits <= 64; ++bits) {
        uint64_t value = 0xA5A5'5A5A'F0F0'0F0FULL;
        // Shifting a 64-bit value by 64 is undefined, so the full width bypasses the mask. For 12
        // bits the mask is 0xFFF and leaves 0xF0F.
        uint64_t masked = bits == 64 ? value : value & ((uint64_t{1} << bits) - 1);
        EXPECT_EQ(string_unpack_ubits(string_pack_bits(value, bits), bits), masked)
            << bits << " bits";
    }
    EXPECT_EQ(pending_error, 0);
}

TEST_F(StringsTest, UnpackingATooShortStringIsErrorFive) {
    struct Case {
        const char* name;
        std::string packed;
        std::function<double(string_desc*)> unpack;
    };
    // The length cases are one byte short of what the type needs; extended needs all 32 bytes
    // although its value fills ten. Nine bytes would be enough for 65 bits, so that case shows
    // that the width itself is refused.
    const Case cases[] = {
        {"int8 of empty", "", [](string_desc* s) { return double(string_unpack_int8(s)); }},
        {"CVI of 1 byte", "\x05", [](string_desc* s) { return double(string_unpack_int16(s)); }},
        {"CVL of 3 bytes", "abc", [](string_desc* s) { return double(string_unpack_int32(s)); }},
        {"uint64 of 7", "abcdefg", [](string_desc* s) { return double(string_unpack_uint64(s)); }},
        {"CVS of 3", "abc", [](string_desc* s) { return double(string_unpack_single(s)); }},
        {"CVD of 7", "abcdefg", [](string_desc* s) { return double(string_unpack_double(s)); }},
        {"extended of 31", std::string(31, 'x'),
         [](string_desc* s) { return double(string_unpack_extended(s)); }},
        {"9 bits of 1", "\xff", [](string_desc* s) { return double(string_unpack_bits(s, 9)); }},
        {"0 bits", "\xff", [](string_desc* s) { return double(string_unpack_ubits(s, 0)); }},
        {"65 bits", std::string(9, 'x'),
         [](string_desc* s) { return double(string_unpack_bits(s, 65)); }},
    };
    for (const Case& c : cases) {
        // Without this, the 5 left by one case would let the next one pass.
        errors_reset_for_tests();
        string_desc* s = literal(c.packed);
        EXPECT_EQ(c.unpack(s), 0.0) << c.name;
        EXPECT_EQ(pending_error, 5) << c.name;
        // A temporary that had been released would no longer be in its temp_list slot.
        EXPECT_EQ(temp_list.slots[s->temp_index], s) << c.name << ": the argument is not consumed";
    }
}
