// Start-up steps that need no window: COMMAND$, the executable's folder and the BIOS ticks.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "host/control.h"
#include "host/host.h"
#include "host/low_memory.h"
#include "platform/platform.h"
#include "strings/strings.h"
#include "tests/support/screen_text.h"

namespace {

// Checks start-up steps that leave their results in global state: the command line text in
// command_line, the process's current directory, and the BIOS tick count in low_memory. The tick
// tests set timer_clock_base and timer_day_ms themselves, so the count follows from chosen times,
// and ticks_at gives the count for a given clock reading. Arguments are handed over as argv
// arrays, as main receives them.
TEST(CommandLine, ArgumentsJoinWithSingleSpaces) {
    low_memory_clear();
    strings_init();
    struct Case {
        std::vector<std::string> args;
        const char* expected;
    };
    const Case cases[] = {
        {{"prog"}, ""},
        {{"prog", "a", "b c"}, "a b c"},
        {{"prog", "", "x"}, " x"},
    };
    for (const Case& c : cases) {
        std::vector<char*> argv;
        for (const std::string& arg : c.args) argv.push_back(const_cast<char*>(arg.c_str()));
        // The program's name is left out, and an empty argument still gets its separator, so prog,
        // "", x gives " x".
        build_command_line(static_cast<int>(argv.size()), argv.data());
        EXPECT_EQ(text_of(command_line), c.expected);
    }
}

TEST(ExecutableFolder, BecomesTheCurrentDirectory) {
    const std::filesystem::path start = std::filesystem::current_path();
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "keldora-exe-dir";
    std::filesystem::create_directories(folder);

    change_to_executable_folder((folder.string() + "/keldora").c_str());
    // Compared with the canonical path because the temporary folder may be reached through a
    // symbolic link.
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(folder));

    // Without a separator, or with a drive designator that does not exist here, the change
    // fails and the directory stays.
    for (const char* path : {"keldora-no-such-program", "C:prog.exe"}) {
        change_to_executable_folder(path);
        EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(folder)) << path;
    }
    // The current directory belongs to the whole process, so it is put back for the tests that
    // follow.
    std::filesystem::current_path(start);
}

uint32_t ticks_at(int64_t now_ms) {
    update_bios_tick_count(now_ms);
    // Three bytes, lowest first; the fourth is left out because the test below plants 0xAB there.
    return low_memory[kBiosTickCount] | (low_memory[kBiosTickCount + 1] << 8) |
           (low_memory[kBiosTickCount + 2] << 16);
}

TEST(BiosTicks, CountFromMidnightAndRestartAfterIt) {
    low_memory_clear();
    low_memory[kBiosTickCount + 3] = 0xAB;
    struct Case {
        int32_t day_ms;
        int64_t now_ms;
        uint32_t ticks;
    };
    const Case cases[] = {
        {0, 10000, 182},             // 10 s after midnight
        {0, 1000, 18},               // 18.2 truncated
        {86399000, 999, 1572479},    // the last millisecond of the day
        {86399000, 2000, 18},        // 1 s past midnight again
        {3600000, 0, 65520},         // one hour
    };
    for (const Case& c : cases) {
        timer_clock_base = 0;
        timer_day_ms = c.day_ms;
        // The time of day wraps at 86400000 ms and counts 18.2 ticks a second: 86399000 + 2000
        // leaves 1000 ms, which is 18.2, cut to 18.
        EXPECT_EQ(ticks_at(c.now_ms), c.ticks) << c.day_ms << " + " << c.now_ms;
    }
    EXPECT_EQ(low_memory[kBiosTickCount + 3], 0xAB) << "the fourth byte is left alone";
}

TEST(BiosTicks, AReadBringsAStaleCountUpToNow) {
    low_memory_clear();
    timer_clock_base = static_cast<int32_t>(static_cast<uint32_t>(clock_ms()));
    timer_day_ms = 3600000;  // one hour: 65520 ticks, and more each 55 ms
    const uint32_t fresh = read_bios_tick_count();
    EXPECT_GE(fresh, 65520u) << "the cleared count is not what a reader sees";
    EXPECT_LE(fresh, ticks_at(clock_ms()));
    // The clock may cross a tick boundary between the two readings, hence the allowance of one.
    EXPECT_GE(fresh + 1, ticks_at(clock_ms())) << "at most one tick behind";
}

TEST(TimerBase, StartsAtAWholeSecond) {
    take_timer_base();
    EXPECT_EQ(timer_day_ms % 1000, 0);
    EXPECT_GE(timer_day_ms, 0);
    EXPECT_LT(timer_day_ms, 86400000);
}

}  // namespace
