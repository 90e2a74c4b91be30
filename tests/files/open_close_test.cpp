// OPEN, CLOSE and FREEFILE on real files: the errors each situation raises and what the
// modes do to the file's bytes.
#include "tests/files/files_fixture.h"

namespace {

using OpenCloseTest = FilesTest;

// Each row makes one OPEN fail and checks both the error and that number 1 is still free, so a row
// that leaked its number would show up at once.
TEST_F(OpenCloseTest, OpenFailuresRaiseTheirErrors) {
    write_file("present.txt", "x");
    std::filesystem::create_directory(path("folder"));
    // COM1 is pointed at a path that is never created, so the well-formed port row gets as far as
    // 68, while the row with a lower-case n fails with 64.
    set_environment("KELDORA_COM1", path("no-such-port").c_str());
    struct Case {
        const char* what;
        std::string file;
        int32_t mode;
        int32_t number;
        // -1 marks a row without a record length: it turns off the last argument of open_file, so
        // 0 and -2 still count as given lengths.
        int64_t length;
        int32_t error;
    };
    const Case cases[] = {
        {"missing file", "missing.txt", kOpenInput, 1, -1, 53},
        {"missing folder on the way", "nowhere/missing.txt", kOpenInput, 1, -1, 76},
        {"missing folder for OUTPUT", "nowhere/new.txt", kOpenOutput, 1, -1, 76},
        {"a folder opened for INPUT", "folder", kOpenInput, 1, -1, 70},
        {"a folder opened for BINARY", "folder", kOpenBinary, 1, -1, 70},
        {"file number 0", "present.txt", kOpenInput, 0, -1, 52},
        {"negative file number", "present.txt", kOpenInput, -3, -1, 52},
        {"a wild file number", "present.txt", kOpenInput, 2000000000, -1, 52},
        {"record length 0", "present.txt", kOpenRandom, 1, 0, 5},
        {"negative record length", "present.txt", kOpenRandom, 1, -2, 5},
        {"giant record length", "present.txt", kOpenRandom, 1, int64_t{1} << 40, 5},
        {"a serial port that does not exist", "COM1:9600,N,8,1", kOpenRandom, 1, -1, 68},
        {"a malformed serial port", "COM1:9600,n,8,1", kOpenRandom, 1, -1, 64},
    };
    for (const Case& c : cases) {
        // Port names go in bare, since name() would put the folder in front and make them ordinary
        // paths.
        string_desc* file =
            c.file.rfind("COM", 0) == 0 ? string_from_text(c.file.c_str()) : name(c.file);
        open_file(file, c.mode, kAccessNone, kLockNone, c.number, c.length, c.length != -1);
        EXPECT_EQ(take_error(), c.error) << c.what;
        EXPECT_EQ(free_file_number(), 1) << c.what << ": a failed OPEN leaves the number free";
    }
    set_environment("KELDORA_COM1", nullptr);
    open_file(string_from_text(""), kOpenOutput, 0, 0, 1, 0, false);
    EXPECT_EQ(take_error(), 64) << "empty name";
    // The explicit length of 3 carries the NUL and the b into the name; a plain C string would end
    // after the a.
    open_file(string_from_bytes("a\0b", 3), kOpenOutput, 0, 0, 1, 0, false);
    EXPECT_EQ(take_error(), 64) << "a NUL inside the name";
    EXPECT_FALSE(std::filesystem::exists("a")) << "the name was not cut at the NUL";
    open_file(name("present.txt"), kOpenInput, kAccessWrite, kLockNone, 1, 0, false);
    EXPECT_EQ(take_error(), 75) << "INPUT cannot read its first byte without read access";
    EXPECT_EQ(free_file_number(), 1) << "and leaves the number free";
}

// With #1 and #3 open the lowest gap is 2; once #1 closes it is 1. The refused second OPEN on #1
// must not take a number either.
TEST_F(OpenCloseTest, NumbersOpenTwiceCloseQuietlyAndFreefileFillsGaps) {
    open("a.txt", kOpenOutput, 1);
    open("b.txt", kOpenOutput, 1);
    EXPECT_EQ(take_error(), 55);
    open("c.txt", kOpenOutput, 3);
    EXPECT_EQ(free_file_number(), 2);
    close_file(2, true);
    close_file(0, true);
    close_file(99, true);
    EXPECT_EQ(take_error(), 0) << "CLOSE of a number that is not open does nothing";
    close_file(1, true);
    EXPECT_EQ(free_file_number(), 1);
    // The false says that no number was given, so this 0 closes everything, unlike the explicit 0
    // above. Number 1 was free already, so only the error from file_loc(3) proves that #3 was
    // closed.
    close_file(0, false);
    EXPECT_EQ(free_file_number(), 1);
    EXPECT_EQ(file_loc(3), 0);
    EXPECT_EQ(take_error(), 52) << "CLOSE without a number closed #3";
}

TEST_F(OpenCloseTest, ModesKeepOrTruncateTheBytes) {
    const std::string hundred(100, 'h');
    struct Case {
        const char* what;
        int32_t mode;
        std::string after;
    };
    const Case cases[] = {
        {"OUTPUT truncates", kOpenOutput, "new\r\n"},
        {"APPEND writes after byte 100", kOpenAppend, hundred + "new\r\n"},
    };
    for (const Case& c : cases) {
        write_file("f.txt", hundred);
        open("f.txt", c.mode, 1);
        if (c.mode == kOpenOutput) {
            // Read before anything is printed: the OPEN itself empties the file, not the first
            // write.
            EXPECT_EQ(read_file("f.txt"), "") << c.what;
        }
        file_print(1, string_from_text("new"), false, false, true);
        close_file(1, true);
        EXPECT_EQ(take_error(), 0) << c.what;
        EXPECT_EQ(read_file("f.txt"), c.after) << c.what;
    }
}

TEST_F(OpenCloseTest, ClassicModeLetters) {
    struct Case {
        const char* mode;
        int32_t error;
        int64_t loc_after_open;
    };
    write_file("f.bin", "abc");
    // Case does not matter, and a whole word such as Output works as well as a letter. After
    // opening, LOC is 0 for B and 1 for the other accepted modes.
    const Case cases[] = {{"", 54, 0}, {"X", 54, 0},     {"r", 0, 1}, {"B", 0, 0},
                          {"i", 0, 1}, {"Output", 0, 1}, {"a", 0, 1}};
    for (const Case& c : cases) {
        open_file_classic(string_from_text(c.mode), 1, name("f.bin"), 0, false);
        EXPECT_EQ(take_error(), c.error) << c.mode;
        // LOC on a number that is not open raises 52, which would stay pending and spoil the next
        // row.
        if (!c.error) {
            EXPECT_EQ(file_loc(1), c.loc_after_open) << c.mode;
        }
        close_file(1, true);
    }
}

TEST_F(OpenCloseTest, AccessClausesAndLockClausesAreKept) {
    write_file("f.bin", "abc");
    open_file(name("f.bin"), kOpenBinary, kAccessRead, kLockReadWrite, 1, 0, false);
    uint8_t byte = 0;
    file_put(1, -1, &byte, 1);
    EXPECT_EQ(take_error(), 75) << "ACCESS READ forbids PUT";
    // Reading 'a' also shows that the refused PUT did not move the position past byte 1.
    file_get(1, -1, &byte, 1);
    EXPECT_EQ(byte, 'a');
    file_lock(1, 2, 3, 3);
    // Byte 2 lies inside the locked range 2 to 3, but UNLOCK needs the same range as LOCK, so this
    // fails with 70 and the matching call follows.
    file_unlock(1, 2, 0, 1);
    EXPECT_EQ(take_error(), 70) << "UNLOCK of a range that is not locked";
    file_unlock(1, 2, 3, 3);
    file_lock(1, 0, 0, 1);
    EXPECT_EQ(take_error(), 5);
    file_lock(1, 0, -5, 2);
    EXPECT_EQ(take_error(), 5);
    close_file(1, true);  // LOCK READ WRITE keeps every other opener out until then
    EXPECT_EQ(read_file("f.bin"), "abc");
}

// The text is printed without a line end and must still reach the file when the close runs under a
// pending error. The error is cleared only after the close, so that the checks start clean.
TEST_F(OpenCloseTest, CloseAllRunsEvenWithAnErrorPending) {
    open("a.txt", kOpenOutput, 1);
    file_print(1, string_from_text("kept"), false, false, false);
    runtime_error(5);
    close_all_files();
    errors_reset_for_tests();
    EXPECT_EQ(free_file_number(), 1);
    EXPECT_EQ(read_file("a.txt"), "kept");
}

}  // namespace
