// Key-to-screen latency: a key sent with XTest until its glyph shows in the window's pixels,
// 200 keys typed at the game's "Rules (Y/N)? " prompt and 200 into the floor program (a bare
// freeglut window that draws from its key callback), in the same run. Prints p50, p90, p99.
// The driver (and GoogleTest) come before Xutil.h, whose macros would break GoogleTest.
#include "tests/e2e/screen_driver.h"

#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

using Clock = std::chrono::steady_clock;

const std::string kKeyFloor = KELDORA_BINARY_DIR "/tests/key_floor";
constexpr int kKeys = 200;

struct Percentiles {
    double p50 = 0, p90 = 0, p99 = 0;
};

Percentiles percentiles_of(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    auto at = [&](double p) { return values[static_cast<size_t>(p * (values.size() - 1))]; };
    return {at(0.5), at(0.9), at(0.99)};
}

// Types kKeys letters whose glyphs land in cells first_cell, first_cell + 1, ... (0-based,
// 80 to a row) and times each from its XTest event to the first capture that shows it.
std::vector<double> type_and_time(ScreenDriver& driver, int first_cell) {
    std::vector<double> latencies_ms;
    for (int i = 0; i < kKeys; ++i) {
        const int cell = first_cell + i;
        const Clock::time_point sent = Clock::now();
        EXPECT_TRUE(driver.session.press_key(XK_a + i % 26));
        while (!cell_shows_glyph(driver.session.display(), driver.window, 1 + cell / 80,
                                 1 + cell % 80)) {
            if (Clock::now() - sent > scaled(std::chrono::seconds(2))) {
                ADD_FAILURE() << "key " << i << " never shown";
                return latencies_ms;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        latencies_ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
        // A pause between keys, as a typist's, so each key meets the pipeline at a random phase.
        std::this_thread::sleep_for(std::chrono::milliseconds(20 + (i * 7) % 23));
    }
    return latencies_ms;
}

void report(const char* what, const Percentiles& p) {
    std::printf("%s: key-to-screen latency over %d keys: p50 %.1f ms, p90 %.1f ms, p99 %.1f ms\n",
                what, kKeys, p.p50, p.p90, p.p99);
    ::testing::Test::RecordProperty(std::string(what) + "_p50_ms", std::to_string(p.p50));
    ::testing::Test::RecordProperty(std::string(what) + "_p99_ms", std::to_string(p.p99));
}

TEST(KeyLatencyE2E, EchoedGlyphAppearsQuicklyNextToTheFloor) {
    int first_cell = 0;
    Percentiles game;
    {
        ScreenDriver driver;
        KELDORA_E2E_SETUP(driver);
        ASSERT_TRUE(driver.start(kKeldora));
        DecodedScreen screen;
        ASSERT_TRUE(driver.wait_for_text("Rules (Y/N)? ", &screen));
        const TextPosition prompt = screen.find_text("Rules (Y/N)? ");
        first_cell = (prompt.row - 1) * 80 + prompt.column - 1 + 13;
        ASSERT_TRUE(driver.session.focus(driver.window));
        const std::vector<double> latencies = type_and_time(driver, first_cell);
        ASSERT_EQ(latencies.size(), size_t(kKeys));
        game = percentiles_of(latencies);
    }
    Percentiles floor;
    {
        ScreenDriver driver;
        KELDORA_E2E_SETUP(driver);
        ASSERT_TRUE(driver.start(kKeyFloor, {std::to_string(first_cell)}));
        ASSERT_TRUE(driver.session.focus(driver.window));
        const std::vector<double> latencies = type_and_time(driver, first_cell);
        ASSERT_EQ(latencies.size(), size_t(kKeys));
        floor = percentiles_of(latencies);
    }
    report("game", game);
    report("floor", floor);
    std::printf("game p50 / floor p50: %.2f\n", floor.p50 > 0 ? game.p50 / floor.p50 : 0.0);
    // A regression guard with room for a loaded machine; the figures above are the measurement.
    EXPECT_LT(game.p50, scaled_ms(100.0));
}

}  // namespace
