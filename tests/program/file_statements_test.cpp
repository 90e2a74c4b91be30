// The statement forms translated code uses for files and DATA: READ into each variable type,
// PRINT # items read back with INPUT # and LINE INPUT #, and PRINT # to the screen device.
#include "program/file_statements.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "files/files.h"
#include "tests/support/runtime_reset.h"
#include "tests/support/screen_text.h"
#include "tests/support/temp_folder.h"

namespace {

// Runs the file and DATA statements against the real runtime and checks both the values they
// deliver and the error number they leave pending. Each test starts from a reset runtime and its
// own temporary folder, and passes the temporaries mark taken in SetUp to the statements. What
// PRINT # writes is checked as raw bytes, then read back through the same file number; screen
// output is checked by rows.
class FileStatementsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        reset_runtime_for_tests();
        files_init();
        folder_ = make_temporary_folder("file_statements");
        ASSERT_FALSE(folder_.empty());
        file_ = folder_ + "/out.txt";
        mark_ = temp_top;
    }
    void TearDown() override {
        // Files are closed before their folder is removed, also when a failed expectation left one
        // open.
        close_all_files();
        std::filesystem::remove_all(folder_);
    }
    // Reading the number also clears it, so the next check sees only errors raised since this
    // call.
    static int32_t take_error() {
        const int32_t number = pending_error;
        errors_reset_for_tests();
        return number;
    }
    std::string folder_, file_;
    int32_t mark_ = 0;
};

TEST_F(FileStatementsTest, ReadFillsEachVariableType) {
    data_list data =
        make_data_list("1.5E3,\"A, B\",-7,255,&HFFFF,9223372036854775807,2.5,plain,3.5");
    float single = 0;
    double precise = 0;
    int16_t integer = 0;
    uint8_t byte = 0;
    uint16_t word = 0;
    int64_t big = 0;
    int32_t long_value = 0;
    string_desc* text = string_new(0, false);
    read_data(data, &single, mark_);
    read_data(data, text, mark_);
    EXPECT_EQ(text_of(text), "A, B");
    read_data(data, &integer, mark_);
    read_data(data, &byte, mark_);
    read_data(data, &word, mark_);
    read_data(data, &big, mark_);
    // The item 2.5 arrives as 2: the half is not rounded up.
    read_data(data, &long_value, mark_);
    read_data(data, text, mark_);
    read_data(data, &precise, mark_);
    EXPECT_EQ(take_error(), 0);
    EXPECT_EQ(single, 1500.0f);
    EXPECT_EQ(integer, -7);
    EXPECT_EQ(byte, 255);
    EXPECT_EQ(word, 65535);
    EXPECT_EQ(big, INT64_MAX);
    EXPECT_EQ(long_value, 2);
    EXPECT_EQ(text_of(text), "plain");
    EXPECT_EQ(precise, 3.5);
    // The nine items are used up, so this tenth READ gives error 4.
    read_data(data, &single, mark_);
    EXPECT_EQ(take_error(), 4);
    EXPECT_EQ(single, 1500.0f) << "a failed READ leaves its variable alone";
    // The next READ starts again at 1.5E3, which fits an integer as 1500; the one after it meets
    // the string "A, B".
    restore_data(data);
    read_data(data, &integer, mark_);
    EXPECT_EQ(integer, 1500);
    read_data(data, &integer, mark_);
    EXPECT_EQ(take_error(), 2) << "a string item into a number";
    EXPECT_EQ(integer, 1500);
    string_free(text);
}

TEST_F(FileStatementsTest, PrintItemsComeBackThroughInputAndLineInput) {
    open_file(string_from_text(file_.c_str()), kOpenOutput, 0, 0, 1, 0, false);
    FilePrintStatement(1, mark_)
        .text("Name")
        .text(",")
        .number(2.5f)
        .comma()
        .number(-1.0)
        .end_line();
    FilePrintStatement(1, mark_).text("Zed,").text("\"q\"").end_line();
    // Number 1 must be free again before the file can be reopened for input.
    close_file(1, true);
    std::ifstream in(file_, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    // "Name, 2.5" is 9 characters; the number's trailing space and 4 spaces of padding reach
    // column 14, where the next print zone starts. The minus takes the place of the leading space.
    EXPECT_EQ(bytes, "Name, 2.5" + std::string(5, ' ') + "-1 \r\nZed,\"q\"\r\n");

    open_file(string_from_text(file_.c_str()), kOpenInput, 0, 0, 1, 0, false);
    string_desc* text = string_new(0, false);
    float single = 0;
    int16_t integer = 0;
    input_file(1, text, mark_);
    input_file(1, &single, mark_);
    // This read also finishes the first line, so LINE INPUT # below starts at "Zed".
    input_file(1, &integer, mark_);
    EXPECT_EQ(text_of(text), "Name");
    EXPECT_EQ(single, 2.5f);
    EXPECT_EQ(integer, -1);
    // Unlike INPUT #, this keeps the comma and the quotes as text.
    line_input_file(1, text, mark_);
    EXPECT_EQ(text_of(text), "Zed,\"q\"");
    line_input_file(1, text, mark_);
    EXPECT_EQ(take_error(), 62);
    string_free(text);
}

TEST_F(FileStatementsTest, ScreenDevicePrintsThroughTheTextOutput) {
    open_file(string_from_text("scrn:"), kOpenOutput, 0, 0, 4, 0, false);
    FilePrintStatement(4, mark_).text("On the").text(" screen").end_line();
    FilePrintStatement(4, mark_).number(42.0f).end_line();
    EXPECT_EQ(take_error(), 0);
    EXPECT_EQ(screen_row_text(1), "On the screen");
    // The leading space is the sign position of a positive number.
    EXPECT_EQ(screen_row_text(2), " 42");
    struct Case {
        const char* what;
        int64_t (*query)(int32_t);
    };
    for (const Case& c : {Case{"LOF", file_length}, Case{"LOC", file_loc}}) {
        c.query(4);
        EXPECT_EQ(take_error(), 5) << c.what;
    }
    file_eof(4);
    EXPECT_EQ(take_error(), 5) << "EOF";
    EXPECT_EQ(file_position(4), 0);
    close_file(4, true);
    EXPECT_EQ(free_file_number(), 1);
}

}  // namespace
