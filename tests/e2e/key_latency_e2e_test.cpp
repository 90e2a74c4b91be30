// Key-to-screen latency: a key sent with XTest until its echoed glyph shows in the window's
// pixels, over 120 keys typed into INPUT. Prints p50, p90 and p99.
// The driver (and GoogleTest) come before Xutil.h, whose macros would break GoogleTest.
#include "tests/e2e/screen_driver.h"

#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

using Clock = std::chrono::steady_clock;

TEST(KeyLatencyE2E, EchoedGlyphAppearsQuickly) {
    ScreenDriver driver;
    KELDORA_E2E_SETUP(driver);
    ASSERT_TRUE(driver.start(kInputDemo, {"input"}));
    ASSERT_TRUE(driver.wait_for_text("Text? "));
    ASSERT_TRUE(driver.session.focus(driver.window));

    std::vector<double> latencies_ms;
    for (int i = 0; i < 120; ++i) {
        const int position = 6 + i; // after "Text? "
        const int row = 1 + position / 80, column = 1 + position % 80;
        const KeySym key = XK_a + i % 26;
        const Clock::time_point sent = Clock::now();
        ASSERT_TRUE(driver.session.press_key(key));
        while (!cell_shows_glyph(driver.session.display(), driver.window, row, column)) {
            ASSERT_LT(Clock::now() - sent, scaled(std::chrono::seconds(2))) << "key " << i << " never shown";
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        latencies_ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
        // A pause between keys, as a typist's, so each key meets the pipeline at a random phase.
        std::this_thread::sleep_for(std::chrono::milliseconds(20 + (i * 7) % 23));
    }
    std::sort(latencies_ms.begin(), latencies_ms.end());
    auto percentile = [&](double p) {
        return latencies_ms[static_cast<size_t>(p * (latencies_ms.size() - 1))];
    };
    std::printf("key-to-screen latency over %zu keys: p50 %.1f ms, p90 %.1f ms, p99 %.1f ms\n",
                latencies_ms.size(), percentile(0.5), percentile(0.9), percentile(0.99));
    ::testing::Test::RecordProperty("p50_ms", std::to_string(percentile(0.5)));
    ::testing::Test::RecordProperty("p99_ms", std::to_string(percentile(0.99)));
    // A regression guard with room for a loaded machine; the figures above are the measurement.
    EXPECT_LT(percentile(0.5), scaled_ms(100.0));
}

}  // namespace
