// A program that prints as fast as it can, for ever: frames keep coming, memory stays flat, and
// every way out still ends the process with 0 at once.
#include <X11/keysym.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "tests/e2e/screen_driver.h"
#include "tests/support/process_cpu.h"

namespace {

using Clock = std::chrono::steady_clock;

const std::string kFinalScreenDemo = KELDORA_BINARY_DIR "/tests/final_screen_demo";

// The storm line number a row shows; -1 when the row holds none. A row caught while it is
// written ("Line  12" of "Line  12345") shows none.
int storm_line(const DecodedScreen& screen, int row) {
    int number = -1, consumed = 0;
    if (std::sscanf(screen.row_text(row).c_str(), "Line %d of the storm%n", &number, &consumed) ==
            1 &&
        consumed > 0) {
        return number;
    }
    return -1;
}

// The number of the last storm line the window shows; -1 when none is readable. A frame may
// catch the bottom row while PRINT writes it (the producer reads the page without stopping the
// program), so that its first digits are still blank: "Line     9 of the storm" of line
// 260009. Only a row that follows the row above it counts.
int last_storm_line(const DecodedScreen& screen) {
    int last = -1;
    for (int row = 2; row <= 25; ++row) {
        const int number = storm_line(screen, row);
        if (number >= 0 && number == storm_line(screen, row - 1) + 1) last = number;
    }
    return last;
}

TEST(PrintStormE2E, FramesKeepComingMemoryStaysFlatAndEveryExitIsPrompt) {
    struct Case {
        const char* name;
        KeySym key;  // 0: the window's close button
        unsigned modifiers;
    };
    const Case cases[] = {
        {"window closed", 0, 0},
        {"Ctrl+Break", XK_Pause, kControl},
        {"Alt+F4", XK_F4, kAlt},
    };
    ScreenDriver driver;
    KELDORA_E2E_SETUP(driver);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(driver.start(kFinalScreenDemo, {"storm"}));
        DecodedScreen screen;
        ASSERT_TRUE(driver.wait_for_text("of the storm", &screen));
        const pid_t pid = driver.session.program_pid();
        const int first_line = last_storm_line(screen);
        const Clock::time_point first_seen = Clock::now();
        const long first_kib = process_memory_kib(pid, "VmRSS:");
        std::this_thread::sleep_for(std::chrono::seconds(2));
        ASSERT_TRUE(driver.wait_for_text("of the storm", &screen));
        const int last_line = last_storm_line(screen);
        EXPECT_GT(last_line, first_line) << "the window stopped showing new frames";
        const double seconds = std::chrono::duration<double>(Clock::now() - first_seen).count();
        std::printf("[ figure ] %.0f lines a second printed while the window showed them\n",
                    (last_line - first_line) / seconds);
#if !defined(__SANITIZE_THREAD__) && !defined(__SANITIZE_ADDRESS__)
        // A sanitized build's memory is mostly the sanitizer's own bookkeeping, which grows.
        EXPECT_LT(process_memory_kib(pid, "VmRSS:") - first_kib, 8192)
            << "memory grew while printing";
#else
        (void)first_kib;
#endif

        const Clock::time_point asked = Clock::now();
        if (c.key == 0) {
            ASSERT_TRUE(driver.session.close_window(driver.window));
        } else {
            ASSERT_TRUE(driver.session.focus(driver.window));
            ASSERT_TRUE(driver.session.press_key(c.key, c.modifiers));
        }
        EXPECT_EQ(driver.wait_exit(2000), 0);
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - asked).count();
        std::printf("[ figure ] %s during the storm: exit after %.0f ms\n", c.name, ms);
        // The bound has room for a loaded machine; the figure above is the measurement.
        EXPECT_LT(ms, 1500.0);
    }
}

}  // namespace
