// A program killed (SIGKILL) while it runs PRINT # statements of several items leaves whole
// lines only: each statement goes to the file in one write, and every finished one is there.
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <thread>

#include "program/file_statements.h"
#include "tests/files/files_fixture.h"

namespace {

using PrintKillTest = FilesTest;

constexpr int kKills = 20;
const std::string kFiller(200, 'x');

// PRINT #1, "L"; n$, filler$: the number, a comma to column 15, the filler and the line end.
std::string expected_line(int n) {
    char number[16];
    std::snprintf(number, sizeof number, "L%07d", n);
    return std::string(number) + std::string(6, ' ') + kFiller + "\r\n";
}

TEST_F(PrintKillTest, KilledDuringPrintLoopsLeavesOnlyWholeLines) {
    std::mt19937 random(26);
    int lines_seen = 0;
    for (int kill_number = 0; kill_number < kKills; ++kill_number) {
        const std::string file = "kill" + std::to_string(kill_number) + ".txt";
        const pid_t child = fork();
        if (child == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlives a test that failed
            open(file, kOpenOutput, 1);
            const int32_t mark = temp_top;
            for (int n = 0; n < 2000000; ++n) {
                char number[16];
                std::snprintf(number, sizeof number, "%07d", n);
                FilePrintStatement(1, mark)
                    .text("L")
                    .text(number)
                    .comma()
                    .text(kFiller.c_str())
                    .end_line();
            }
            _exit(0);
        }
        // Killed once the loop runs, at a moment of its own each time.
        bool ended = false;
        for (std::error_code error; std::filesystem::file_size(path(file), error) == 0 || error;) {
            if ((ended = waitpid(child, nullptr, WNOHANG) != 0)) break;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        ASSERT_FALSE(ended) << "the PRINT # loop ended before it was killed";
        std::this_thread::sleep_for(std::chrono::microseconds(500 + random() % 20000));
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        const std::string bytes = read_file(file);
        const size_t line_length = expected_line(0).size();
        // One write(2) is whole unless the kill lands while the kernel copies it into the page
        // cache: Linux then stops at a page's end and keeps what it copied. That is the only
        // partial line one write can leave, so a file may end mid-line only at a page boundary.
        if (bytes.size() % line_length != 0) {
            EXPECT_EQ(bytes.size() % static_cast<size_t>(sysconf(_SC_PAGESIZE)), 0u)
                << "kill " << kill_number << ": a partial line of "
                << bytes.size() % line_length << " bytes, not cut at a page's end";
        }
        for (size_t at = 0, n = 0; at + line_length <= bytes.size(); at += line_length, ++n) {
            ASSERT_EQ(bytes.substr(at, line_length), expected_line(static_cast<int>(n)))
                << "kill " << kill_number << ", line " << n;
        }
        lines_seen += static_cast<int>(bytes.size() / line_length);
    }
    EXPECT_GT(lines_seen, kKills) << "the loops ran";
}

}  // namespace

namespace {

// The way out when the display is lost closes every file from another thread, maybe in the
// middle of a PRINT # statement: the finished statements are in the file, none of the one begun.
TEST_F(PrintKillTest, CloseAllDuringAStatementKeepsOnlyTheFinishedOnes) {
    open("c.txt", kOpenOutput, 1);
    const int32_t mark = temp_top;
    FilePrintStatement(1, mark).text("whole").end_line();
    {
        FilePrintStatement statement(1, mark);
        statement.text("begun").comma();
        close_all_files();
        statement.text("more");
    }
    EXPECT_EQ(read_file("c.txt"), "whole\r\n");
    EXPECT_EQ(take_error(), 52) << "the rest of the statement finds the number closed";
}

}  // namespace
