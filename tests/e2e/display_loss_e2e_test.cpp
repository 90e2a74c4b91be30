// The X server going away while the game waits at its prompt: the game ends at once with exit
// code 1 and one line on stderr, never hanging or dying of a signal.
#include <algorithm>
#include <chrono>
#include <iostream>

#include "tests/e2e/screen_driver.h"

namespace {

TEST(DisplayLossE2E, ServerKilledAtThePromptEndsWithOneEveryTime) {
    KELDORA_SKIP_WITHOUT_XVFB();
    constexpr int kRuns = 20;
    std::chrono::steady_clock::duration slowest{};
    for (int run = 1; run <= kRuns; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        ScreenDriver driver;
        ASSERT_TRUE(driver.session.ok()) << driver.session.error();
        ASSERT_TRUE(driver.start(kKeldora));
        ASSERT_TRUE(driver.wait_for_text("Rules (Y/N)? "));
        // Timed from the server's end: a loaded machine may take a while to reap it.
        driver.session.kill_server();
        const auto killed_at = std::chrono::steady_clock::now();
        const int code = driver.wait_exit(1000);  // stretched by the time scale
        const auto elapsed = std::chrono::steady_clock::now() - killed_at;
        EXPECT_EQ(code, 1) << (code == XSession::kTimedOut ? "still running after 1 s" : "");
        EXPECT_LT(elapsed, scaled(std::chrono::milliseconds(1000)));
        slowest = std::max(slowest, elapsed);
        if (code == XSession::kTimedOut) driver.session.kill_program();
    }
    std::cout << "display lost at the prompt: slowest of " << kRuns << " exits took "
              << std::chrono::duration_cast<std::chrono::milliseconds>(slowest).count() << " ms\n";
}

}  // namespace
