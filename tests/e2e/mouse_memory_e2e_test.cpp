// Memory under a mouse flood: XTest relative and absolute moves over and outside the window of
// KELDORA (which never reads the mouse) and of the mouse demo (which reads every message).
// Resident memory after the flood must be within 2 MB of what it was before: each raw motion
// once left about 145 bytes in Xlib's queue, 70 MB per 500,000 motions.
//
// KELDORA_MOUSE_FLOOD_MOTIONS sets the flood's size (default 60,000);
// tools/mouse_flood_memory.sh runs the full measure of 500,000.
#include "tests/e2e/screen_driver.h"

#include <X11/extensions/XTest.h>

#include <cstdio>
#include <cstdlib>

#include "tests/support/process_cpu.h"

namespace {

const std::string kMouseDemo = KELDORA_BINARY_DIR "/tests/mouse_demo";
constexpr long kAllowedGrowthKib = 2048;

// A sanitized program's memory is the sanitizer's (shadow memory, its own allocator): there
// the figures are printed and the flood is small; the platform test of raw motion checks the
// heap itself under the sanitizers.
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

int flood_size() {
    const char* text = std::getenv("KELDORA_MOUSE_FLOOD_MOTIONS");
    const int value = text ? std::atoi(text) : 0;
    return value > 0 ? value : kSanitized ? 10'000 : 60'000;
}

// Alternates relative and absolute moves; the absolute ones sweep over the window (above its
// last row) and over the rest of the screen. A client sent events faster than it reads them
// holds the backlog in Xlib's queue, whose elements Xlib keeps for reuse: no leak, but memory
// all the same. So the flood goes at most at 100,000 motions a second (a real mouse makes at
// most 1,000; sanitized programs get it slower by the time scale), and a program that shows
// the mouse is waited for after every batch: the batch ends on a cell of the last row, which
// only that move reaches, and the next batch starts once the program shows that cell.
void flood(ScreenDriver& driver, int motions, bool shows_mouse) {
    Display* display = driver.session.display();
    const int screen = DefaultScreen(display);
    int origin_x = 0, origin_y = 0;
    Window child = 0;
    XTranslateCoordinates(display, driver.window, DefaultRootWindow(display), 0, 0, &origin_x,
                          &origin_y, &child);
    const int screen_width = DisplayWidth(display, screen);
    const int screen_height = DisplayHeight(display, screen);
    for (int sent = 0, batch = 0; sent < motions; ++batch) {
        for (int i = 0; i < 1000 && sent < motions; ++i, ++sent) {
            if (sent % 2) {
                XTestFakeRelativeMotionEvent(display, sent % 4 == 1 ? 7 : -7, 2, CurrentTime);
            } else if (sent % 4 == 0) {  // over the window; the move after it adds 2 rows
                XTestFakeMotionEvent(display, screen, origin_x + (sent * 37) % 640,
                                     origin_y + (sent * 11) % 380, CurrentTime);
            } else {  // outside it
                XTestFakeMotionEvent(display, screen,
                                     origin_x + 650 + (sent * 13) % (screen_width - origin_x - 660),
                                     (sent * 7) % screen_height, CurrentTime);
            }
        }
        const int marker_column = batch % 2 ? 80 : 1;
        XTestFakeMotionEvent(display, screen, origin_x + (marker_column - 1) * 8 + 4,
                             origin_y + 24 * 16 + 8, CurrentTime);
        XSync(display, False);
        std::this_thread::sleep_for(std::chrono::milliseconds(scaled_ms(10)));
        if (shows_mouse) {
            const std::string marker = "Col " + std::to_string(marker_column) + " Row 25";
            ASSERT_TRUE(driver.wait_for_text(marker)) << "the program stopped reading the mouse";
        }
    }
}

// Resident memory before and after the flood, after a warm-up flood that lets every queue and
// cache reach its working size.
void expect_flat_memory(const std::string& program, const std::string& shown, bool shows_mouse) {
    ScreenDriver driver;
    KELDORA_E2E_SETUP(driver);
    ASSERT_TRUE(driver.start(program));
    ASSERT_TRUE(driver.wait_for_text(shown)) << driver.screen().text();
    const pid_t pid = driver.session.program_pid();
    flood(driver, kSanitized ? 2'000 : 20'000, shows_mouse);
    std::this_thread::sleep_for(std::chrono::milliseconds(scaled_ms(500)));
    const long before = process_memory_kib(pid, "VmRSS:");
    const int motions = flood_size();
    flood(driver, motions, shows_mouse);
    std::this_thread::sleep_for(std::chrono::milliseconds(scaled_ms(500)));
    const long after = process_memory_kib(pid, "VmRSS:");
    std::printf("%s: resident %ld KiB before %d motions, %ld KiB after (%+ld KiB)\n",
                program.substr(program.rfind('/') + 1).c_str(), before, motions, after,
                after - before);
    ASSERT_GT(before, 0);
    if (!kSanitized) {
        EXPECT_LT(after - before, kAllowedGrowthKib);
    }
    EXPECT_EQ(driver.wait_exit(0), XSession::kTimedOut) << "the program ended under the flood";
}

TEST(MouseMemoryE2E, GameStaysFlatUnderAMouseFlood) {
    expect_flat_memory(kKeldora, "Rules (Y/N)? ", false);
}

TEST(MouseMemoryE2E, MouseReadingProgramStaysFlatUnderAMouseFlood) {
    expect_flat_memory(kMouseDemo, "Messages", true);
}

}  // namespace
