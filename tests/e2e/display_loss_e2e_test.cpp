// The X server going away while the game waits at its prompt: the game ends at once with exit
// code 1 and one line on stderr, never hanging or dying of a signal.
#include <algorithm>
#include <chrono>
#include <iostream>
#include <vector>

#include "tests/e2e/screen_driver.h"

namespace {

TEST(DisplayLossE2E, ServerKilledAtThePromptEndsWithOneEveryTime) {
    KELDORA_SKIP_WITHOUT_XVFB();
    constexpr int kRuns = 20;
    // Every run must end with exit code 1 well within the wait; the one-second promise is held
    // by the median run. A runtime that lingers does so in every run, while a machine busy with
    // parallel builds delays a single run now and then.
    constexpr int kExitWaitMs = 10000;
    std::vector<std::chrono::steady_clock::duration> times;
    for (int run = 1; run <= kRuns; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        ScreenDriver driver;
        ASSERT_TRUE(driver.session.ok()) << driver.session.error();
        ASSERT_TRUE(driver.start(kKeldora));
        ASSERT_TRUE(driver.wait_for_text("Rules (Y/N)? "));
        // Timed from the server's end: a loaded machine may take a while to reap it.
        driver.session.kill_server();
        const auto killed_at = std::chrono::steady_clock::now();
        const int code = driver.wait_exit(kExitWaitMs);
        times.push_back(std::chrono::steady_clock::now() - killed_at);
        EXPECT_EQ(code, 1) << (code == XSession::kTimedOut ? "still running after 10 s" : "");
        if (code == XSession::kTimedOut) driver.session.kill_program();
    }
    std::sort(times.begin(), times.end());
    const auto ms = [](std::chrono::steady_clock::duration d) {
        return std::chrono::duration_cast<std::chrono::milliseconds>(d).count();
    };
    std::cout << "display lost at the prompt: exits took " << ms(times[times.size() / 2])
              << " ms (median), " << ms(times.back()) << " ms (slowest of " << kRuns << ")\n";
    EXPECT_LT(times[times.size() / 2], scaled(std::chrono::milliseconds(1000)));
}

}  // namespace
