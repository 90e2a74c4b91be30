// The cost of the mouse: KELDORA's key-to-screen latency and CPU while 10,000 XTest pointer
// motions sweep over its window, against the same figures without them. Prints both; the
// assertions are loose regression guards, the printed figures are the measurement.
#include "tests/e2e/screen_driver.h"

#include <X11/extensions/XTest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include "tests/support/process_cpu.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kKeys = 120;
constexpr int kMotions = 10'000;

struct Figures {
    double p50_ms = 0, p90_ms = 0, cpu_percent = 0;
    int motions_sent = 0;
};

// Sweeps the pointer over the window on a connection of its own, in batches spread over about
// the time the typing takes, until kMotions are sent or it is told to stop.
void flood_motion(const std::string& display_name, Window window, std::atomic<bool>* stop,
                  int* sent) {
    Display* display = XOpenDisplay(display_name.c_str());
    if (!display) return;
    int origin_x = 0, origin_y = 0;
    Window child = 0;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &origin_x, &origin_y,
                          &child);
    while (*sent < kMotions && !stop->load()) {
        for (int i = 0; i < 20 && *sent < kMotions; ++i, ++*sent) {
            const int x = origin_x + 5 + (*sent * 37) % 630, y = origin_y + 5 + (*sent * 11) % 390;
            XTestFakeMotionEvent(display, DefaultScreen(display), x, y, CurrentTime);
        }
        XFlush(display);
        std::this_thread::sleep_for(std::chrono::milliseconds(12));
    }
    XSync(display, False);
    XCloseDisplay(display);
}

Figures measure(bool with_flood) {
    Figures figures;
    ScreenDriver driver;
    if (!driver.start(kKeldora)) return figures;
    DecodedScreen screen;
    if (!driver.wait_for_text("Rules (Y/N)? ", &screen)) {
        ADD_FAILURE() << "no Rules prompt";
        return figures;
    }
    const TextPosition prompt = screen.find_text("Rules (Y/N)? ");
    if (!driver.session.focus(driver.window)) return figures;
    std::this_thread::sleep_for(std::chrono::milliseconds(500));

    const pid_t pid = driver.session.program_pid();
    std::atomic<bool> stop{false};
    std::thread flood;
    if (with_flood) {
        flood = std::thread(flood_motion, driver.session.display_name(), driver.window, &stop,
                            &figures.motions_sent);
    }
    const double cpu_before = process_cpu_seconds(pid);
    const Clock::time_point start = Clock::now();
    std::vector<double> latencies_ms;
    for (int i = 0; i < kKeys; ++i) {
        const int position = prompt.column - 1 + 13 + i;
        const int row = prompt.row + position / 80, column = 1 + position % 80;
        const Clock::time_point sent = Clock::now();
        if (!driver.session.press_key(XK_a + i % 26)) break;
        while (!cell_shows_glyph(driver.session.display(), driver.window, row, column) &&
               Clock::now() - sent < std::chrono::seconds(2)) {
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        latencies_ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
        std::this_thread::sleep_for(std::chrono::milliseconds(20 + (i * 7) % 23));
    }
    if (flood.joinable()) flood.join();  // the flood ends once all its motions are sent
    const double elapsed_s = std::chrono::duration<double>(Clock::now() - start).count();
    figures.cpu_percent = 100.0 * (process_cpu_seconds(pid) - cpu_before) / elapsed_s;
    std::sort(latencies_ms.begin(), latencies_ms.end());
    if (latencies_ms.empty()) return figures;
    figures.p50_ms = latencies_ms[latencies_ms.size() / 2];
    figures.p90_ms = latencies_ms[latencies_ms.size() * 9 / 10];
    return figures;
}

TEST(MouseFloodCostE2E, KeyLatencyAndCpuWithAndWithoutPointerFlood) {
    KELDORA_SKIP_WITHOUT_XVFB();
    const Figures quiet = measure(false);
    const Figures flooded = measure(true);
    std::printf("without motion: key-to-screen p50 %.1f ms, p90 %.1f ms, CPU %.2f%%\n", quiet.p50_ms,
                quiet.p90_ms, quiet.cpu_percent);
    std::printf("with %d motions: key-to-screen p50 %.1f ms, p90 %.1f ms, CPU %.2f%%\n",
                flooded.motions_sent, flooded.p50_ms, flooded.p90_ms, flooded.cpu_percent);
    ASSERT_GT(quiet.p50_ms, 0.0);
    ASSERT_GT(flooded.p50_ms, 0.0);
    EXPECT_EQ(flooded.motions_sent, kMotions);
    EXPECT_LT(flooded.p50_ms, quiet.p50_ms * 2 + 10.0);
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
    // A sanitized build's CPU is the sanitizer's: the figures above are printed only.
#else
    // The debug build's 10,000 motions add 0-5 points; a motion that cost a frame would add
    // tens. The quiet figure is no scale for the guard: frames on demand made it small (1-3%).
    EXPECT_LT(flooded.cpu_percent - quiet.cpu_percent, 10.0);
#endif
}

}  // namespace
