// PRINT USING end to end: a translated report program's formatted columns read back from the
// window's pixels.
#include "tests/e2e/screen_driver.h"

namespace {

// Starts the demo, waits for its closing prompt, then compares nine rows from the same capture
// that showed the prompt and ends the program with a key.
const std::string kUsingDemo = KELDORA_BINARY_DIR "/tests/using_demo";

TEST(PrintUsingE2E, AReportShowsMoneyPercentScientificAndNameColumns) {
    ScreenDriver driver;
    KELDORA_E2E_SETUP(driver);
    ASSERT_TRUE(driver.start(kUsingDemo));
    DecodedScreen screen;
    ASSERT_TRUE(driver.wait_for_text("Press any key to continue", &screen)) << screen.text();
    // The money column is 11 characters wide, padded with asterisks; 1,234,567.00 does not fit, so
    // that row grows and starts with a percent sign.
    const char* expected[] = {
        "QUARTERLY REPORT",
        "",
        "Apples   **$1,234.50  42.3%  1.23E+04",
        "Pears    *****$87.13   3.5%  1.23E-04",
        "Cherries *$12,345.68 100.0%  6.02E+23",
        "Plums    ****-$15.75  -0.5% -6.02E-03",
        "Melons   %$1,234,567.00   5.0%  1.00E-40",
        "Average:  $2,468.25 over ninety days",
        "Rate: +1.500D-100",
    };
    // Screen rows count from 1, so row 3 is checked against expected[2], Apples.
    for (int row = 1; row <= 9; ++row) {
        EXPECT_EQ(screen.trimmed_row(row), expected[row - 1]) << "row " << row << "\n"
                                                              << screen.text();
    }
    ASSERT_TRUE(driver.type(" "));
    EXPECT_EQ(driver.wait_exit(), 0);
}

}  // namespace
