// PRINT #n, USING: formatted values written to a real file with the file's line ends and zones.
#include "program/print_using_statements.h"
#include "tests/files/files_fixture.h"

namespace {

using PrintUsingFileTest = FilesTest;

// Sends formatted values through PrintUsingStatement to a file number and compares the exact bytes
// on disk, then checks the errors for a file opened for INPUT and for a number not open. Each
// statement takes the temporary-string mark, a format and the output routine, gets its values in
// order, and is finished by end_line or end_comma.
TEST_F(PrintUsingFileTest, ValuesLineEndsAndZonesReachTheFile) {
    open("report.txt", kOpenOutput, 2);
    PrintUsingStatement(mark_, string_from_text("**$#,###.## \\  \\"), file_using_output, 2)
        .value(1234.5)
        .value("Smith")
        .end_line();
    PrintUsingStatement(mark_, string_from_text("##%"), file_using_output, 2).value(7).end_comma();
    PrintUsingStatement(mark_, string_from_text("#.#"), file_using_output, 2)
        .value(0.25f)
        .end_line();
    EXPECT_EQ(take_error(), 0);
    close_file(2, true);
    // The backslash field is 4 characters wide, so "Smith" is cut to "Smit". The comma pads " 7%"
    // from 3 to 14 columns, and the next statement continues on that line. 0.25 is an exact half
    // and rounds up to 0.3.
    EXPECT_EQ(read_file("report.txt"), "**$1,234.50 Smit\r\n 7%           0.3\r\n");
}

TEST_F(PrintUsingFileTest, AFileNotOpenForOutputRaisesItsError) {
    write_file("in.txt", "x");
    open("in.txt", kOpenInput, 1);
    PrintUsingStatement(mark_, string_from_text("##"), file_using_output, 1).value(5).end_line();
    EXPECT_EQ(take_error(), 54);
    PrintUsingStatement(mark_, string_from_text("##"), file_using_output, 9).value(5).end_line();
    EXPECT_EQ(take_error(), 52);
    EXPECT_EQ(read_file("in.txt"), "x");
}

}  // namespace
