// INPUT # of numbers from real files, and random file contents that every reader must survive.
#include <random>

#include "numbers/numbers.h"
#include "tests/files/files_fixture.h"

namespace {

// Feeds prepared bytes to the numeric INPUT # readers and checks the value and the pending error
// after each read. The fixed tests pin down where an item ends, how each target type rounds or
// overflows, and which error marks the end of the file. The last test throws random mixtures at
// five readers and only demands known errors and steady progress. take_error runs between reads,
// because a pending error would hide the next one.
constexpr uint32_t kSingle = kTargetFloat | 32;
constexpr uint32_t kDouble = kTargetFloat | 64;
// With neither flag the target is a signed 16-bit integer, which is why &HFFFF reads as -1 below.
constexpr uint32_t kInteger = 16;
constexpr uint32_t kULong = kTargetUnsigned | 32;

using InputNumberTest = FilesTest;

TEST_F(InputNumberTest, ItemsSeparatorsAndLineEnds) {
    // Damaged items raise nothing: "&HFF;x" gives 255 and drops the rest, "&Q9" gives 0, "1.2.3"
    // stops at 1.2, and the empty line counts as an item of 0. Only the read after the final 5
    // reports 62.
    write_file("n.txt", "  12, -3.5E1\r\n7 , ,8\r\n&HFF;x,&Q9 , 1.2.3,4\r\n\r\n5");
    open("n.txt", kOpenInput, 1);
    struct Step {
        long double value;
        int32_t error;
    };
    // "7 , ,8": after a space the skipper passes further spaces and commas.
    const Step steps[] = {{12, 0},   {-35, 0}, {7, 0}, {8, 0}, {255, 0}, {0, 0},
                          {1.2L, 0}, {4, 0},   {0, 0}, {5, 0}, {0, 62}};
    int i = 0;
    for (const Step& step : steps) {
        // Both sides are narrowed to double, since 1.2L and a 1.2 computed as double differ in
        // long double.
        EXPECT_EQ(static_cast<double>(file_input_number(1, kDouble)),
                  static_cast<double>(step.value))
            << "item " << i;
        EXPECT_EQ(take_error(), step.error) << "item " << i;
        ++i;
    }
}

TEST_F(InputNumberTest, RangesAndErrorsOfTheTargets) {
    struct Case {
        const char* bytes;
        uint32_t type;
        long double value;
        int32_t error;
    };
    // Decimal 32768 overflows 16 bits, but &HFFFF is taken as a bit pattern. Overflow yields 0
    // with error 6. Ctrl+Z ends the file, so the "5" behind it is not seen; the literal is split
    // because "\x1a5" would be read as one longer hex escape. 2.5 becomes 2, the even neighbour.
    const Case cases[] = {
        {"32768", kInteger, 0, 6},
        {"&HFFFF", kInteger, -1, 0},
        {"1E39", kSingle, 0, 6},
        {"4294967295", kULong, 4294967295.0L, 0},
        {"", kSingle, 0, 62},
        {"   ", kSingle, 0, 62},
        {"\x1a"
         "5",
         kSingle, 0, 62},
        {"2.5\x1a", kInteger, 2, 0},
    };
    for (const Case& c : cases) {
        write_file("r.txt", c.bytes);
        open("r.txt", kOpenInput, 1);
        EXPECT_EQ(static_cast<double>(file_input_number(1, c.type)), static_cast<double>(c.value))
            << c.bytes;
        EXPECT_EQ(take_error(), c.error) << c.bytes;
        // Frees number 1, which the next case opens again.
        close_file(1, true);
    }
    write_file("w.txt", "");
    open("w.txt", kOpenOutput, 1);
    file_input_number(1, kSingle);
    EXPECT_EQ(take_error(), 54) << "a file opened for OUTPUT";
    file_input_number(9, kSingle);
    EXPECT_EQ(take_error(), 52) << "a number not open";
}

TEST_F(InputNumberTest, SixtyFourBitItems) {
    write_file("l.txt", "9223372036854775807,-2.5,18446744073709551615,9223372036854775808");
    open("l.txt", kOpenInput, 1);
    EXPECT_EQ(file_input_int64(1), INT64_MAX);
    // -2.5 becomes -3 here, while the integer target above turned 2.5 into 2: the 64-bit reader
    // does not round halves to even.
    EXPECT_EQ(file_input_int64(1), -3);
    EXPECT_EQ(file_input_uint64(1), UINT64_MAX);
    EXPECT_EQ(take_error(), 0);
    // The item is INT64_MAX plus one. It is consumed even though it overflows, so the read after
    // it finds the end of the file.
    EXPECT_EQ(file_input_int64(1), 0);
    EXPECT_EQ(take_error(), 6);
    file_input_uint64(1);
    EXPECT_EQ(take_error(), 62);
}

// Random bytes rich in separators, line ends, Ctrl+Z, quotes and digit runs: every read ends
// with a value or one of the readers' errors, and the reads make progress to the end.
TEST_F(InputNumberTest, RandomContentNeverHangsOrCrashes) {
    // The content differs from run to run; failure messages print the seed, and putting it here in
    // place of the random_device call repeats the run.
    const uint32_t seed = std::random_device{}();
    std::mt19937 random(seed);
    // The NUL piece is built by count because a "\0" literal would convert to an empty string. The
    // 300 sevens are too large for every numeric target used below.
    const std::string pieces[] = {"\r",
                                  "\n",
                                  "\x1a",
                                  ",",
                                  "\"",
                                  "&H",
                                  "&O",
                                  "&",
                                  " ",
                                  "-",
                                  "+",
                                  ".",
                                  "E",
                                  "D",
                                  std::string(1, '\0'),
                                  "12345678901234567890",
                                  std::string(300, '7'),
                                  "FF",
                                  "x"};
    for (int round = 0; round < 60; ++round) {
        std::string content;
        const int count = std::uniform_int_distribution<int>(0, 40)(random);
        for (int i = 0; i < count; ++i) {
            content +=
                pieces[std::uniform_int_distribution<size_t>(0, std::size(pieces) - 1)(random)];
        }
        write_file("random.txt", content);
        // Sixty rounds over five readers give each of them 12 files.
        const int reader = round % 5;
        open("random.txt", kOpenInput, 1);
        string_desc* line = string_new(0, false);
        int reads = 0;
        // The bound stops a reader that never reports 62. An empty file allows reads 0, 1 and 2;
        // without a 62 the counter ends at 3, above the limit of 1 checked after the loop.
        for (; reads <= static_cast<int>(content.size()) + 2; ++reads) {
            switch (reader) {
                case 0:
                    file_input_number(1, kSingle);
                    break;
                case 1:
                    file_input_number(1, kInteger);
                    break;
                case 2:
                    file_input_int64(1);
                    break;
                case 3:
                    file_input_uint64(1);
                    break;
                default:
                    file_line_input(1, line);
                    break;
            }
            const int32_t error = take_error();
            ASSERT_TRUE(error == 0 || error == 6 || error == 62)
                << "seed " << seed << " error " << error;
            if (error == 62) break;
        }
        EXPECT_LE(reads, static_cast<int>(content.size()) + 1)
            << "seed " << seed << " reader " << reader;
        string_free(line);
        close_file(1, true);
        // Temporaries are released each round, not left to pile up until TearDown.
        string_release_temps(mark_, 0);
    }
}

}  // namespace
