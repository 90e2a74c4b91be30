// The exact 7-digit rounding of a SINGLE against the C library's "%.6E" of the same value.
#include "numbers/private/single_digits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

// "d.ddddddE±ee" from the exact digits, or "" when the value is outside their range.
std::string exact_text(float x) {
    uint32_t digits;
    int32_t e;
    if (!single_seven_digits(x, &digits, &e)) return "";
    char text[32];
    std::snprintf(text, sizeof text, "%u.%06uE%+03d", digits / 1000000, digits % 1000000, e);
    return text;
}

std::string library_text(float x) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6E", std::fabs(double{x}));
    return text;
}

float float_from_bits(uint32_t bits) {
    float x;
    std::memcpy(&x, &bits, sizeof x);
    return x;
}

TEST(SingleDigitsTest, MatchesTheLibraryNearEveryPowerOfTenAndAtTies) {
    for (int k = -9; k <= 7; ++k) {
        float power = static_cast<float>(std::pow(10.0, k));
        float x = power;
        for (int step = 0; step < 2000; ++step) x = std::nextafter(x, 0.0f);
        for (int step = 0; step < 4000; ++step, x = std::nextafter(x, 1e30f)) {
            std::string exact = exact_text(x);
            if (exact.empty()) continue;
            ASSERT_EQ(exact, library_text(x)) << std::hexfloat << x;
        }
    }
    // From 1E+6 on the eighth digit is the first fraction digit: .5 is an exact tie.
    for (float x = 1000000.5f; x < 1000100.0f; x += 1.0f) {
        ASSERT_EQ(exact_text(x), library_text(x)) << std::fixed << x;
    }
}

TEST(SingleDigitsTest, MatchesTheLibraryOnRandomValuesOfTheRange) {
    const uint32_t seed = std::random_device{}();
    std::mt19937 random(seed);
    // Bit patterns from 1E-9 to 1E+7, both signs.
    std::uniform_int_distribution<uint32_t> bits(0x3089705Fu, 0x4B189680u);
    for (int i = 0; i < 300000; ++i) {
        float x = float_from_bits(bits(random) | (i % 2 == 0 ? 0x80000000u : 0));
        std::string exact = exact_text(x);
        if (exact.empty()) continue;
        ASSERT_EQ(exact, library_text(x)) << "seed " << seed << " value " << x;
    }
}

TEST(SingleDigitsTest, DeclinesValuesOutsideItsRange) {
    const float cases[] = {0.0f,
                           -0.0f,
                           1e7f,
                           -1e7f,
                           9.9e-10f,
                           1e30f,
                           std::numeric_limits<float>::infinity(),
                           std::numeric_limits<float>::quiet_NaN(),
                           std::numeric_limits<float>::denorm_min()};
    for (float x : cases) EXPECT_EQ(exact_text(x), "") << x;
    EXPECT_NE(exact_text(1e-9f), "");
    EXPECT_NE(exact_text(9999999.0f), "");
}

}  // namespace
