// PRINT #, LINE INPUT #, INPUT # of strings, GET, PUT and the position functions on real files.
#include <cstring>
#include <functional>

#include "tests/files/files_fixture.h"

namespace {

using TextIoTest = FilesTest;

// EOF must be 0 before every expected line and -1 after the last. A pair in either order, CR LF or
// LF CR, is one line end, so "D\n\rE" holds two lines and no empty one between them.
TEST_F(TextIoTest, LineInputEndsLinesAtEveryLineEndForm) {
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::string> lines;
    };
    // The literals are split after \x1a because the letters that follow are hexadecimal digits and
    // would become part of the escape.
    const Case cases[] = {
        {"CR LF then a last line without end", "AB\r\nC", {"AB", "C"}},
        {"CR, LF, CR LF, LF CR", "A\rB\nC\r\nD\n\rE\n", {"A", "B", "C", "D", "E"}},
        {"two line ends make an empty line", "A\r\n\r\nB", {"A", "", "B"}},
        {"Ctrl+Z ends the text",
         "A\r\nB\x1a"
         "C\r\n",
         {"A", "B"}},
        {"first byte Ctrl+Z",
         "\x1a"
         "ABC",
         {}},
        {"empty file", "", {}},
    };
    for (const Case& c : cases) {
        write_file("t.txt", c.bytes);
        open("t.txt", kOpenInput, 1);
        string_desc* line = string_new(0, false);
        // Cases without lines skip this loop and go straight to the checks at the end of the text.
        for (const std::string& expected : c.lines) {
            EXPECT_EQ(file_eof(1), 0) << c.what << " before " << expected;
            file_line_input(1, line);
            EXPECT_EQ(take_error(), 0) << c.what;
            EXPECT_EQ(text(line), expected) << c.what;
        }
        EXPECT_EQ(file_eof(1), -1) << c.what;
        // Gives the target a known content, so that the failed read can be seen to empty it.
        string_assign(line, string_from_text("old"));
        file_line_input(1, line);
        EXPECT_EQ(take_error(), 62) << c.what;
        EXPECT_EQ(text(line), "") << c.what << ": past the end leaves the target empty";
        string_free(line);
        close_file(1, true);
    }
}

// Print zones are 14 columns wide. "X" fills column 1, so 13 spaces lead to column 15; 13 letters
// leave room for one space. After a CR the column starts again, and the comma adds a full 14
// spaces.
TEST_F(TextIoTest, PrintWritesZonesSpacesAndLineEnds) {
    struct Item {
        const char* text;
        bool space, comma, newline;
    };
    struct Case {
        const char* what;
        std::vector<Item> items;
        std::string bytes;
    };
    const Case cases[] = {
        {"comma zone", {{"X", false, true, false}}, "X" + std::string(13, ' ')},
        {"comma then line end", {{"X", false, true, true}}, "X" + std::string(13, ' ') + "\r\n"},
        {"two zones",
         {{"X", false, true, false}, {"Y", false, true, false}, {"Z", false, false, true}},
         "X" + std::string(13, ' ') + "Y" + std::string(13, ' ') + "Z\r\n"},
        {"13 letters reach column 15 with the one space",
         {{"ABCDEFGHIJKLM", false, true, false}, {"N", false, false, false}},
         "ABCDEFGHIJKLM N"},
        {"trailing space", {{"-5", true, false, false}, {"7", true, false, true}}, "-5 7 \r\n"},
        {"CR in the text restarts the column",
         {{"abc\r", false, true, false}, {"x", false, false, false}},
         "abc\r" + std::string(14, ' ') + "x"},
    };
    for (const Case& c : cases) {
        // OUTPUT starts the file afresh, so each case compares only its own bytes.
        open("p.txt", kOpenOutput, 2);
        for (const Item& item : c.items) {
            file_print(2, string_from_text(item.text), item.space, item.comma, item.newline);
        }
        // Closed before the file is read back, so the comparison does not depend on when output
        // reaches the disk.
        close_file(2, true);
        EXPECT_EQ(take_error(), 0) << c.what;
        EXPECT_EQ(read_file("p.txt"), c.bytes) << c.what;
    }
}

// Numbers 1 to 3 stay open in their modes for all cases, and number 4 is never opened. The errors
// differ by statement, not just by mode: from an OUTPUT file, LINE INPUT # gives 75 but INPUT #
// gives 54.
TEST_F(TextIoTest, PrintAndReadRefuseTheWrongModes) {
    write_file("in.txt", "data\r\n");
    open("in.txt", kOpenInput, 1);
    open("out.txt", kOpenOutput, 2);
    open("ran.dat", kOpenRandom, 3);
    string_desc* line = string_new(0, false);
    struct Case {
        const char* what;
        int32_t error;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"PRINT # to INPUT", 54, [&] { file_print(1, string_from_text("x"), false, false, true); }},
        {"PRINT # to RANDOM", 54,
         [&] { file_print(3, string_from_text("x"), false, false, true); }},
        {"PRINT # to a closed number", 52,
         [&] { file_print(4, string_from_text("x"), false, false, true); }},
        {"LINE INPUT # from OUTPUT", 75, [&] { file_line_input(2, line); }},
        {"LINE INPUT # from RANDOM", 54, [&] { file_line_input(3, line); }},
        {"INPUT # from OUTPUT", 54, [&] { file_input_string(2, line); }},
        {"PUT to INPUT", 75,
         [&] {
             uint8_t b = 1;
             // An offset of -1 stands for the current position and is valid, so the error here
             // comes from the mode. Other negative offsets, such as -7 below, are an error
             // themselves.
             file_put(1, -1, &b, 1);
         }},
        {"GET with a negative count", 5,
         [&] {
             uint8_t b;
             file_get(3, -1, &b, -1);
         }},
        {"PUT at a negative offset", 5,
         [&] {
             uint8_t b = 1;
             file_put(3, -7, &b, 1);
         }},
        {"SEEK #n, 0", 63, [&] { file_seek(1, 0); }},
        {"SEEK of record 0", 63, [&] { file_seek(3, 0); }},
        {"SEEK of a huge record", 63, [&] { file_seek(3, INT64_MAX); }},
    };
    for (const Case& c : cases) {
        c.run();
        // Taking the error after each case keeps it from being counted against the next.
        EXPECT_EQ(take_error(), c.error) << c.what;
    }
    string_free(line);
    EXPECT_EQ(read_file("in.txt"), "data\r\n");
}

TEST_F(TextIoTest, LocCountsBlocksAndSeekMovesTheReader) {
    open("o.txt", kOpenOutput, 1);
    EXPECT_EQ(file_loc(1), 1) << "after 0 bytes";
    // 127 letters with CR LF make 129 bytes, one more than a block of 128, so LOC goes from 1 to
    // 2. The position counts from 1 and names the next byte, hence 130.
    file_print(1, string_from_text(std::string(127, 'a').c_str()), false, false, true);
    EXPECT_EQ(file_loc(1), 2) << "after 129 bytes";
    EXPECT_EQ(file_position(1), 130);
    EXPECT_EQ(file_length(1), 129);
    close_file(1, true);

    write_file("s.txt", "first\r\nsecond\r\n");
    open("s.txt", kOpenInput, 1);
    // Positions count from 1: "first" and its CR LF take bytes 1 to 7, so 8 is the start of the
    // second line.
    file_seek(1, 8);
    string_desc* line = string_new(0, false);
    file_line_input(1, line);
    EXPECT_EQ(text(line), "second");
    string_free(line);
}

TEST_F(TextIoTest, GetAndPutMoveBytesAndCountThem) {
    open("b.dat", kOpenBinary, 1);
    file_put(1, -1, "hello", 5);
    // Written past the end: "hello" fills offsets 0 to 4, the gap from 5 to 9 reads as zeros, and
    // the length becomes 11.
    file_put(1, 10, "X", 1);
    EXPECT_EQ(file_length(1), 11);
    EXPECT_EQ(file_loc(1), 11);
    char buffer[8];
    // The filler shows that a short GET clears the rest of the buffer instead of leaving it as it
    // was.
    std::memset(buffer, '?', sizeof buffer);
    // Only offsets 8 to 10 exist, so 3 of the 8 bytes are transferred: two zeros from the gap and
    // the X.
    file_get(1, 8, buffer, 8);
    EXPECT_EQ(take_error(), 0) << "a short GET is no error";
    EXPECT_EQ(file_transferred(1), 3);
    EXPECT_EQ(std::string(buffer, 8), std::string("\0\0X\0\0\0\0\0", 8));
    EXPECT_EQ(file_eof(1), -1);
    file_get(1, 0, buffer, 5);
    // EOF follows the latest GET: a complete one sets it back to 0.
    EXPECT_EQ(file_eof(1), 0);
    EXPECT_EQ(std::string(buffer, 5), "hello");
    close_file(1, true);

    open_file(name("r.dat"), kOpenRandom, 0, 0, 2, 16, true);
    // With records of 16 bytes, record 3 starts at offset 32.
    file_seek(2, 3);
    EXPECT_EQ(file_position(2), 3);
    EXPECT_EQ(file_loc(2), 3);
    file_put(2, -1, "rec3", 4);
    // The file ends after the 4 bytes put, at 36, and is not filled up to the full record. It is
    // read while number 2 is still open, so PUT must reach the file without CLOSE.
    EXPECT_EQ(read_file("r.dat"), std::string(32, '\0') + "rec3");
}

// Spaces around an unquoted item are dropped, a comma inside quotes belongs to the item, and
// spaces between the closing quote and the next comma are skipped. An item whose quote is never
// closed ends with the file.
TEST_F(TextIoTest, InputStringItems) {
    write_file("i.txt", "  plain text  ,\"quoted, with comma\"  ,last\r\n\"open quote");
    open("i.txt", kOpenInput, 1);
    string_desc* item = string_new(0, false);
    for (const char* expected : {"plain text", "quoted, with comma", "last", "open quote"}) {
        file_input_string(1, item);
        EXPECT_EQ(take_error(), 0) << expected;
        EXPECT_EQ(text(item), expected);
    }
    // All four items are used up, so a further read must give error 62.
    file_input_string(1, item);
    EXPECT_EQ(take_error(), 62);
    string_free(item);
}

}  // namespace
