// Screen rebuilds against the threads that read pages: a program that changes WIDTH and SCREEN
// thousands of times while its cursor and text blink, run in the window and in the terminal,
// must finish every run, show its last line and exit 0 on a key. A rebuild that freed a page
// under the refresh thread crashed most such runs.
//
// KELDORA_MODE_STORM_RUNS (default 1) and KELDORA_MODE_STORM_CHANGES (default 3000) set the
// size; tools/mode_storm.sh runs the full measure (20 runs of 10,000 changes per front-end).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/e2e/screen_driver.h"
#include "tests/e2e/tmux_session.h"

namespace {

int setting(const char* name, int fallback) {
    const char* text = std::getenv(name);
    const int value = text ? std::atoi(text) : 0;
    return value > 0 ? value : fallback;
}

const int kRuns = setting("KELDORA_MODE_STORM_RUNS", 1);
const int kChanges = setting("KELDORA_MODE_STORM_CHANGES", 3000);
const std::string kModeStormDemo = KELDORA_BINARY_DIR "/tests/mode_storm_demo";
const std::string kDoneLine = "Done " + std::to_string(kChanges) + " changes";
// Debug builds make 10,000 changes in about a second; sanitized ones take many times longer.
constexpr int kStormLimitMs = 60000;

TEST(ModeStormE2E, WindowSurvivesEveryRebuild) {
    KELDORA_SKIP_WITHOUT_XVFB();
    int finished = 0;
    for (int run = 0; run < kRuns; ++run) {
        SCOPED_TRACE("window run " + std::to_string(run + 1));
        ScreenDriver driver;
        if (!driver.start(kModeStormDemo, {std::to_string(kChanges)})) continue;
        DecodedScreen screen;
        const bool done = driver.wait_for_text(kDoneLine, &screen, kStormLimitMs);
        EXPECT_TRUE(done) << "exit " << driver.session.wait_exit(0) << "\n" << screen.text();
        if (!done) continue;
        EXPECT_TRUE(driver.type("q"));
        const int code = driver.wait_exit(ScreenDriver::kTimeoutMs);
        EXPECT_EQ(code, 0);
        EXPECT_FALSE(driver.session.ended_by_signal());
        if (code == 0) ++finished;
    }
    std::printf("window: %d of %d runs of %d changes finished and exited 0\n", finished, kRuns,
                kChanges);
}

TEST(ModeStormE2E, TerminalSurvivesEveryRebuild) {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
    int finished = 0;
    for (int run = 0; run < kRuns; ++run) {
        SCOPED_TRACE("terminal run " + std::to_string(run + 1));
        TmuxSession tmux;
        // 50 rows, so that the 80 x 50 screens fit and are painted whole.
        ASSERT_TRUE(tmux.start(kModeStormDemo, std::to_string(kChanges), 80, 50));
        const bool done = tmux.wait_for_text(kDoneLine, scaled_ms(kStormLimitMs));
        EXPECT_TRUE(done) << "exit " << tmux.wait_exit(0) << "\n" << tmux.capture();
        if (!done) continue;
        ASSERT_TRUE(tmux.type("q"));
        const int code = tmux.wait_exit(scaled_ms(5000));
        EXPECT_EQ(code, 0);
        if (code == 0) ++finished;
    }
    std::printf("terminal: %d of %d runs of %d changes finished and exited 0\n", finished, kRuns,
                kChanges);
}

}  // namespace
