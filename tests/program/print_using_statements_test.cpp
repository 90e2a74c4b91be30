// PRINT USING and LPRINT USING statements: mixed values through one format onto the screen and
// the printer page.
#include "program/print_using_statements.h"

#include "tests/console/console_fixture.h"

namespace {

// Each test chains values into a statement built from a format string, then reads back the screen
// row, the cursor or the printer position. mark_ is the temporaries' level before any format
// string exists, so a finished statement can be held against it.
class PrintUsingStatementTest : public ConsoleTest {
  protected:
    int32_t mark_ = 0;
    void SetUp() override {
        ConsoleTest::SetUp();
        mark_ = temp_top;
    }
};

TEST_F(PrintUsingStatementTest, MixedValuesContinueWhereTheLastOneStopped) {
    PrintUsingStatement(mark_, string_from_text("Name: \\    \\ ##.## #,### !"))
        .value("Alexander")
        .value(3.14159)
        .value(int32_t{1234})
        .value(string_from_text("yes"))
        .end_line();
    // The backslash field is six characters wide, so "Alexander" is cut to "Alexan"; ##.## pads
    // 3.14 to five characters and ! keeps only the "y".
    EXPECT_EQ(row_text(1), "Name: Alexan  3.14 1,234 y");
    EXPECT_EQ(dest().cursor_row, 2);
    EXPECT_EQ(dest().cursor_col, 1);
    EXPECT_EQ(temp_top, mark_) << "the statement releases its temporaries";
}

TEST_F(PrintUsingStatementTest, TheFormatStartsAgainForLeftOverValues) {
    PrintUsingStatement(mark_, string_from_text("[##]"))
        .value(1.0f)
        .value(-2.0f)
        .value(uint64_t{3});
    // One field takes one value, so the format runs three times: 3 x 4 characters fill columns 1
    // to 12.
    EXPECT_EQ(row_text(1), "[ 1][-2][ 3]");
    EXPECT_EQ(dest().cursor_col, 13) << "a statement ending in ';' stays on its line";
}

TEST_F(PrintUsingStatementTest, ACommaEndingStepsToTheNextZone) {
    PrintUsingStatement(mark_, string_from_text("#.#")).value(1.25L).end_comma();
    EXPECT_EQ(row_text(1), "1.3");
    // Zones are 14 columns wide, so the second begins at column 15.
    EXPECT_EQ(dest().cursor_col, 15);
}

TEST_F(PrintUsingStatementTest, AnErrorStopsTheRestOfTheStatement) {
    PrintUsingStatement(mark_, string_from_text("a## b##"))
        .value(int64_t{7})
        .value("text")
        .value(8.0)
        .end_line();
    EXPECT_EQ(pending_error, 13);
    // The literal " b" is already out when "text" meets the numeric field; 8.0 is then skipped.
    EXPECT_EQ(row_text(1), "a 7 b");
    EXPECT_EQ(dest().cursor_row, 1) << "no line end after an error";
}

TEST_F(PrintUsingStatementTest, LprintUsingGoesToThePrinterPage) {
    print("screen");
    PrintUsingStatement(mark_, string_from_text("**$#,###.##"), printer_using_output)
        .value(1234.5f)
        .end_comma();
    EXPECT_EQ(printer_position(0), 15) << "11 characters, then the zone at column 15";
    PrintUsingStatement(mark_, string_from_text("##"), printer_using_output).value(5.0f).end_line();
    EXPECT_EQ(printer_position(0), 1);
    EXPECT_EQ(row_text(1), "screen");
    // Still just past the six letters of "screen": printer output leaves the screen cursor alone.
    EXPECT_EQ(dest().cursor_col, 7);
}

}  // namespace
