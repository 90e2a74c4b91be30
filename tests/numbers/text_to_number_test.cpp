// VAL: the decimal reader's state machine, the &H/&O/&B reader, its overflow error, long texts.
#include <cmath>
#include <string>

#include "numbers_fixture.h"

namespace {

class ValTest : public NumbersTest {
  protected:
    static long double val(const std::string& s) {
        return text_to_number(string_from_bytes(s.data(), static_cast<int32_t>(s.size())));
    }
};

struct ValCase {
    const char* text;
    long double expected;
};

TEST_F(ValTest, DecimalTexts) {
    const ValCase cases[] = {
        {"12abc", 12},
        {"abc", 0},
        {"", 0},
        {"-", 0},
        {"-5", -5},
        {"+5", 5},
        {"++5", 0},
        {"5-3", 5},
        {"1.2.3", 1.2L},
        {"1 000", 1000},
        {" \t- 7", -7},
        {".5", 0.5L},
        {"0.05", 0.05L},
        {"100.5", 100.5L},
        {"-0", 0},
        {".", 0},
        {"1E", 1},
        {"1D2", 100},
        {"1e2", 100},
        {"1e+3", 1000},
        {"1E-+3", 1},  // the second sign ends the number before any exponent digit
        {"1E2E3", 100},
        {"15E-3", 0.015L},
        {"1.5E-3", 0.0015L},
        {".5E-3", 0.0005L},
        {"-0.0025", -0.0025L},
        {"1E00000000000000000000005", 1e5L},  // leading exponent zeros are not counted
        {"1E18", 1e18L},
        {"999999999999999999", 999999999999999999.0L},  // 18 digits: exact
        {"99999999999999999999", 1e20L},                // 20 digits: through the reader
        {"123.456e2", 12345.6L},
        {"&", 0},
        {"&H", 0},
        {"&HFF", 255},
        {"&hff", 255},
        {"  &H10", 16},
        {"&HFFFF", 65535},
        {"&HFFFFFFFFFFFFFFFF", -1},
        {"&H00000000000000000001", 1},  // leading zeros are not counted
        {"&H1G", 1},
        {"&H 1", 0},
        {"&HG", 0},
        {"&O777", 511},
        {"&O1777777777777777777777", -1},  // 22 octal digits, the first a 1: all 64 bits
        {"&B101", 5},
        {"&B1111111111111111111111111111111111111111111111111111111111111111", -1},
        {"&X12", 0},
        {"-&H10", 0},
        {"1&H10", 1},
    };
    for (const ValCase& c : cases) {
        EXPECT_EQ(val(c.text), c.expected) << '"' << c.text << '"';
        EXPECT_EQ(pending_error, 0) << '"' << c.text << '"';
    }
}

TEST_F(ValTest, RadixNumbersTooLongRaiseOverflow) {
    const char* cases[] = {
        "&H12345678901234567",
        "&O2000000000000000000000",   // 22 octal digits, the first above 1
        "&O10000000000000000000000",  // 23 octal digits
        "&B11111111111111111111111111111111111111111111111111111111111111111",
    };
    for (const char* c : cases) {
        errors_reset_for_tests();
        EXPECT_EQ(val(c), 0) << c;
        EXPECT_EQ(pending_error, 6) << c;
    }
}

TEST_F(ValTest, PendingErrorGivesZero) {
    runtime_error(5);
    EXPECT_EQ(val("12"), 0);
    EXPECT_EQ(pending_error, 5);
}

TEST_F(ValTest, NineteenDigitsGoThroughTheReader) {
    // 2^64 + 1 is not representable: the reader rounds it, where exact integer code would wrap.
    EXPECT_EQ(val("18446744073709551617"), 18446744073709551616.0L);
    EXPECT_EQ(val("-1234567890123456789"), -1234567890123456789.0L);
}

TEST_F(ValTest, DigitsBeyondTheBufferKeepTheMagnitude) {
    EXPECT_EQ(val("1" + std::string(300, '0')), 1e300L);
    EXPECT_EQ(val("0." + std::string(300, '0') + "1"), 1e-301L);
    long double ones = val(std::string(400, '1') + ".5E-399");
    EXPECT_NEAR(static_cast<double>(ones), 1.0 / 9.0 * 10, 1e-15);
    long double thirds = val("." + std::string(1000, '3'));
    EXPECT_NEAR(static_cast<double>(thirds), 1.0 / 3.0, 1e-16);
}

TEST_F(ValTest, HugeExponentsGiveInfinityOrZero) {
    EXPECT_TRUE(std::isinf(val("1E999999999999999999999")));
    EXPECT_EQ(val("1E-999999999999999999"), 0);
    EXPECT_EQ(pending_error, 0);
}

}  // namespace
