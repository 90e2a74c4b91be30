// Microsoft Binary Format conversions of singles and doubles.
#include <cfloat>
#include <cmath>
#include <limits>
#include <random>

#include "strings_fixture.h"

namespace {

using Mbf4 = std::array<uint8_t, 4>;
using Mbf8 = std::array<uint8_t, 8>;

}  // namespace

TEST(Mbf, SinglesOfKnownBytes) {
    struct Case {
        float value;
        Mbf4 mbf;
    };
    // The last byte is the exponent, the top bit of the byte before it is the sign, and the
    // mantissa's leading 1 is not stored. 10 is 1.25 * 2^3, so its exponent is 0x81 + 3 = 0x84 and
    // the fraction .25 becomes 0x20. The two rows built on 2^-128 and 2^-127 are subnormal as
    // floats, so the conversion has to normalize them first.
    const Case cases[] = {
        {1.0f, {0, 0, 0, 0x81}},
        {-1.0f, {0, 0, 0x80, 0x81}},
        {0.5f, {0, 0, 0, 0x80}},
        {10.0f, {0, 0, 0x20, 0x84}},
        {0.1f, {0xCD, 0xCC, 0x4C, 0x7D}},
        {0.0f, {0, 0, 0, 0}},
        {-0.0f, {0, 0, 0, 0}},
        {std::ldexp(1.0f, -128), {0, 0, 0, 0x01}},
        {std::ldexp(1.5f, -127), {0, 0, 0x40, 0x02}},
        {std::nextafter(std::ldexp(1.0f, 127), 0.0f), {0xFF, 0xFF, 0x7F, 0xFF}},
    };
    for (const Case& c : cases) {
        Mbf4 mbf{};
        ASSERT_TRUE(single_to_mbf(c.value, mbf.data())) << c.value;
        EXPECT_EQ(mbf, c.mbf) << c.value;
        // Starting at -1 makes the zero rows fail if the conversion reports success without
        // writing. The -0.0f row passes because 0 == -0, although MBF drops the sign.
        float back = -1;
        ASSERT_TRUE(mbf_to_single(c.mbf.data(), &back)) << c.value;
        EXPECT_EQ(back, c.value) << c.value;
    }
}

// 2^127 and up have no MBF form; below 2^-128 becomes zero.
TEST(Mbf, SinglesOutOfRange) {
    Mbf4 mbf{};
    EXPECT_FALSE(single_to_mbf(std::ldexp(1.0f, 127), mbf.data()));
    EXPECT_FALSE(single_to_mbf(-FLT_MAX, mbf.data()));
    EXPECT_FALSE(single_to_mbf(std::numeric_limits<float>::infinity(), mbf.data()));
    EXPECT_FALSE(single_to_mbf(std::numeric_limits<float>::quiet_NaN(), mbf.data()));
    for (float tiny : {std::ldexp(1.0f, -129), std::numeric_limits<float>::denorm_min()}) {
        // Filled with a non-zero pattern so that the zero must really be written to all four
        // bytes.
        mbf.fill(0xEE);
        EXPECT_TRUE(single_to_mbf(tiny, mbf.data())) << tiny;
        EXPECT_EQ(mbf, (Mbf4{0, 0, 0, 0})) << tiny;
    }
    float value = -1;
    // 0xD6 has the sign bit set as well, so neither sign nor mantissa may leak into the result.
    EXPECT_TRUE(mbf_to_single(Mbf4{0x12, 0x34, 0xD6, 0}.data(), &value));
    EXPECT_EQ(value, 0.0f) << "exponent byte 0 is zero whatever the other bytes";
}

TEST(Mbf, DoublesOfKnownBytes) {
    struct Case {
        double value;
        Mbf8 mbf;
    };
    // MBF has three more mantissa bits than IEEE at the low end, so DBL_EPSILON, the last bit of
    // 1.0, lands on 1 << 3 = 0x08. In -10 the byte 0xA0 is the sign 0x80 plus the 0x20 of 10.
    const Case cases[] = {
        {1.0, {0, 0, 0, 0, 0, 0, 0, 0x81}},
        {-10.0, {0, 0, 0, 0, 0, 0, 0xA0, 0x84}},
        {0.0, {0, 0, 0, 0, 0, 0, 0, 0}},
        {std::ldexp(1.0, -128), {0, 0, 0, 0, 0, 0, 0, 0x01}},
        {1.0 + DBL_EPSILON, {0x08, 0, 0, 0, 0, 0, 0, 0x81}},
    };
    for (const Case& c : cases) {
        Mbf8 mbf{};
        ASSERT_TRUE(double_to_mbf(c.value, mbf.data())) << c.value;
        EXPECT_EQ(mbf, c.mbf) << c.value;
        double back = -1;
        ASSERT_TRUE(mbf_to_double(c.mbf.data(), &back)) << c.value;
        EXPECT_EQ(back, c.value) << c.value;
    }
}

// The whole MBF range converts both ways; magnitudes below 1 and above 2^129 included.
TEST(Mbf, DoublesRoundTripOverTheWholeRange) {
    std::mt19937_64 random(12345);
    std::uniform_real_distribution<double> mantissa(0.5, 1.0);
    for (int exponent = -127; exponent <= 127; ++exponent) {
        // The remainder of a negative odd number is -1, which still counts as true, so odd
        // exponents give negative values on both sides of zero.
        double value = std::ldexp(mantissa(random), exponent) * (exponent % 2 ? -1 : 1);
        Mbf8 mbf{};
        ASSERT_TRUE(double_to_mbf(value, mbf.data())) << value;
        // With the mantissa in 0.5 .. 1 the exponent byte is exponent + 128, which runs from 1 to
        // 255 over the loop; 0 is left for zero.
        EXPECT_EQ(mbf[7], exponent + 128) << value;
        double back = 0;
        ASSERT_TRUE(mbf_to_double(mbf.data(), &back));
        EXPECT_EQ(back, value);
    }
    Mbf8 mbf{};
    EXPECT_FALSE(double_to_mbf(std::ldexp(1.0, 127), mbf.data()));
    EXPECT_FALSE(double_to_mbf(DBL_MAX, mbf.data()));
    EXPECT_FALSE(double_to_mbf(-std::numeric_limits<double>::infinity(), mbf.data()));
    // Too small is a success with a zero result, unlike too large, which is refused.
    EXPECT_TRUE(double_to_mbf(std::ldexp(1.0, -129), mbf.data()));
    EXPECT_EQ(mbf, (Mbf8{}));
}

// MBF doubles carry 56 mantissa bits: the three IEEE has no room for round to nearest, ties even.
TEST(Mbf, DoubleMantissaBitsRoundToNearestEven) {
    struct Case {
        uint8_t low_byte;
        double value;
    };
    // One IEEE step is 8 in the low byte. 0x04 is a tie between 0 and 1 steps and goes to the even
    // 0; 0x0C is a tie between 1 and 2 and goes to 2. 0x03 and 0x05 sit on either side of the
    // first tie.
    const Case cases[] = {
        {0x01, 1.0},
        {0x03, 1.0},
        {0x04, 1.0},
        {0x05, 1.0 + DBL_EPSILON},
        {0x0C, 1.0 + 2 * DBL_EPSILON},
        {0x07, 1.0 + DBL_EPSILON},
    };
    for (const Case& c : cases) {
        Mbf8 mbf{c.low_byte, 0, 0, 0, 0, 0, 0, 0x81};
        double value = 0;
        ASSERT_TRUE(mbf_to_double(mbf.data(), &value));
        EXPECT_EQ(value, c.value) << "low byte " << int(c.low_byte);
    }
}

TEST_F(StringsTest, MbfStringsRaiseErrorFiveWhenRefusedOrTooShort) {
    // The length is given because the bytes contain NULs, which would end a plain C string at
    // once.
    EXPECT_EQ(text(string_pack_single_mbf(1.0f)), std::string("\0\0\0\x81", 4));
    EXPECT_EQ(text(string_pack_double_mbf(1.0)), std::string("\0\0\0\0\0\0\0\x81", 8));
    EXPECT_EQ(string_unpack_single_mbf(literal(std::string_view("\0\0\x20\x84", 4))), 10.0f);
    EXPECT_EQ(string_unpack_double_mbf(literal(std::string_view("\0\0\0\0\0\0\xa0\x84", 8))),
              -10.0);
    EXPECT_EQ(pending_error, 0);

    struct Case {
        const char* name;
        std::function<double()> call;
    };
    // The short inputs avoid NUL bytes, so they are 3 and 7 bytes long even when measured as C
    // strings. The packing rows read len, so a refused conversion must still return a descriptor,
    // with length 0.
    const Case cases[] = {
        {"MKSMBF$ of infinity",
         [] {
             return double(string_pack_single_mbf(std::numeric_limits<float>::infinity())->len);
         }},
        {"MKDMBF$ of 2^200",
         [] { return double(string_pack_double_mbf(std::ldexp(1.0, 200))->len); }},
        {"CVSMBF of 3 bytes", [] { return double(string_unpack_single_mbf(literal("\1\1\x81"))); }},
        {"CVDMBF of 7 bytes", [] { return string_unpack_double_mbf(literal("\1\1\1\1\1\1\x81")); }},
    };
    for (const Case& c : cases) {
        // Without the reset, the 5 left by one row would satisfy the check of the next.
        errors_reset_for_tests();
        EXPECT_EQ(c.call(), 0.0) << c.name;
        EXPECT_EQ(pending_error, 5) << c.name;
    }
}
