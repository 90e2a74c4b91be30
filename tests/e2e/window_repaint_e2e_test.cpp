// The final screen as a player sees it on a desktop: covered by another window, minimised and
// restored, moved half off the screen and back, maximised, and battered by a storm of exposures,
// resizes and minimise cycles. The window's pixels must always decode to the exact screen.
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/screen_driver.h"
#include "tests/support/process_cpu.h"
#include "tests/support/window_manager.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWaitMs = 8000;
constexpr unsigned long kBlue = 0x0000AA;  // text colour 1, the first cell's background

struct ExpectedRow {
    int row;
    const char* text;
    int fg, bg;
};
constexpr ExpectedRow kFinalRows[] = {
    {1, "KELDORA final screen", 14, 1},
    {2, "My number: 0-9 MWmw @ -", 15, 4},
    {3, "The window keeps this screen.", 7, 0},
    {25, "Press any key to continue", 7, 0},
};

// "" when the screen is exactly the final screen, else the first difference.
std::string final_screen_mismatch(const DecodedScreen& s) {
    if (!s.valid) return "no 640 x 400 picture";
    if (s.unmatched_cells() != 0) return std::to_string(s.unmatched_cells()) + " cells unmatched";
    for (int row = 1; row <= DecodedScreen::kRows; ++row) {
        std::string want;
        for (const ExpectedRow& e : kFinalRows) {
            if (e.row == row) want = e.text;
        }
        if (s.trimmed_row(row) != want)
            return "row " + std::to_string(row) + " is '" + s.trimmed_row(row) + "'";
    }
    for (const ExpectedRow& e : kFinalRows) {
        for (int column = 1; column <= static_cast<int>(std::string(e.text).size()); ++column) {
            const DecodedCell& c = s.cell(e.row, column);
            if (c.code != ' ' && (c.fg != e.fg || c.bg != e.bg))
                return "colours of row " + std::to_string(e.row) + " column " +
                       std::to_string(column);
        }
    }
    return "";
}

class WindowRepaint : public ::testing::Test {
  protected:
    // Waits for the exact final screen; returns the milliseconds it took, or -1 with the last
    // difference in *why.
    long wait_for_final_screen(std::string* why, int timeout_ms = kWaitMs) {
        const auto start = Clock::now();
        const auto deadline = start + std::chrono::milliseconds(timeout_ms);
        do {
            *why = final_screen_mismatch(driver.screen());
            if (why->empty()) {
                return static_cast<long>(
                    std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start)
                        .count());
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        } while (Clock::now() < deadline);
        return -1;
    }
    // Milliseconds until the top-left pixel shows the first cell's blue background again (a
    // one-pixel read, so the timing is not the cost of reading the whole window); -1 never.
    long ms_until_top_left_is_blue() {
        const auto start = Clock::now();
        const auto deadline = start + std::chrono::milliseconds(kWaitMs);
        do {
            XImage* image =
                XGetImage(driver.session.display(), driver.window, 0, 0, 1, 1, AllPlanes, ZPixmap);
            const unsigned long pixel = image ? XGetPixel(image, 0, 0) : 0;
            if (image) XDestroyImage(image);
            if ((pixel & 0xFFFFFF) == kBlue) {
                return static_cast<long>(
                    std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start)
                        .count());
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        } while (Clock::now() < deadline);
        return -1;
    }
    void expect_repainted(const char* after) {
        const long ms = ms_until_top_left_is_blue();
        EXPECT_GE(ms, 0) << after << ": never repainted";
        // The picture comes back from the texture already made: no new frame, no upload.
        EXPECT_LT(ms, scaled_ms(int(kRepaintLimitMs))) << after;
        std::printf("[ figure ] repainted %ld ms after %s\n", ms, after);
        std::string why;
        EXPECT_GE(wait_for_final_screen(&why, scaled_ms(int(kRepaintLimitMs))), 0) << after << ": " << why;
    }
    // Maximised by the window manager, and grown past 1000 pixels wide.
    bool maximise(WindowManager& manager) {
        return manager.maximise(driver.window) &&
               wait_until([&] { return driver.session.window_size(driver.window).width > 1000; });
    }

    bool wait_until(const std::function<bool()>& condition) {
        const auto deadline = Clock::now() + std::chrono::milliseconds(scaled_ms(kWaitMs));
        while (Clock::now() < deadline) {
            if (condition()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    // Bounds the repaint: far above what a redraw from the texture takes (a few ms), far below
    // the time a fresh frame would need to be asked for and made.
    static constexpr long kRepaintLimitMs = 100;
    ScreenDriver driver;
};

TEST_F(WindowRepaint, FinalScreenComesBackAfterCoveringMinimisingAndMoving) {
    KELDORA_E2E_SETUP(driver);
    KELDORA_SKIP_WITHOUT_OPENBOX();
    WindowManager manager(driver.session);
    ASSERT_TRUE(manager.ok()) << manager.error();
    ASSERT_TRUE(driver.start(kFinalScreenDemo));
    std::string why;
    ASSERT_GE(wait_for_final_screen(&why), 0) << why;

    pass_window_over(driver.session, driver.window);
    expect_repainted("a window passed over it");

    ASSERT_TRUE(manager.minimise(driver.window));
    ASSERT_TRUE(wait_until([&] { return !manager.viewable(driver.window); })) << "not minimised";
    ASSERT_TRUE(manager.restore(driver.window));
    ASSERT_TRUE(wait_until([&] { return manager.viewable(driver.window); })) << "not restored";
    expect_repainted("minimise and restore");

    int x = 0, y = 0;
    ASSERT_TRUE(manager.move(driver.window, -320, 100));
    ASSERT_TRUE(wait_until([&] { return manager.position(driver.window, &x, &y) && x < 0; }))
        << "not moved off the screen";
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_TRUE(manager.move(driver.window, 100, 100));
    ASSERT_TRUE(wait_until([&] { return manager.position(driver.window, &x, &y) && x >= 0; }))
        << "not moved back";
    expect_repainted("a move back onto the screen");
}

// With no window manager to place it, the window starts centred on the screen, whole.
TEST_F(WindowRepaint, WithoutAWindowManagerTheWindowStartsCentred) {
    KELDORA_E2E_SETUP(driver);
    ASSERT_TRUE(driver.start(kFinalScreenDemo));
    Display* display = driver.session.display();
    const int want_x = (DisplayWidth(display, 0) - 640) / 2;
    const int want_y = (DisplayHeight(display, 0) - 400) / 2;
    int x = -1, y = -1;
    EXPECT_TRUE(wait_until([&] {
        Window child = 0;
        XTranslateCoordinates(display, driver.window, DefaultRootWindow(display), 0, 0, &x, &y,
                              &child);
        return x == want_x && y == want_y;
    })) << "the window is at "
        << x << ", " << y;
}

// The picture of a maximised window at the largest whole scale that fits, centred, sampled at
// the centre of every frame pixel.
struct WholeScalePicture {
    int factor, x0, y0;
    DecodedScreen screen;
};
WholeScalePicture decode_at_whole_scale(const WindowCapture& c) {
    WholeScalePicture picture{};
    picture.factor = std::max(1, std::min(c.width / 640, c.height / 400));
    const int factor = picture.factor;
    picture.x0 = (c.width - 640 * factor) / 2;
    picture.y0 = (c.height - 400 * factor) / 2;
    std::vector<uint32_t> frame(640 * 400);
    for (int fy = 0; fy < 400; ++fy)
        for (int fx = 0; fx < 640; ++fx)
            frame[fy * 640 + fx] = c.at(picture.x0 + fx * factor + factor / 2,
                                        picture.y0 + fy * factor + factor / 2);
    picture.screen = decode_text_screen(frame.data(), 640, 400);
    return picture;
}

TEST_F(WindowRepaint, MaximisedWindowShowsTheScreenCentredAtAWholeScale) {
    KELDORA_E2E_SETUP(driver);
    KELDORA_SKIP_WITHOUT_OPENBOX();
    WindowManager manager(driver.session);
    ASSERT_TRUE(manager.ok()) << manager.error();
    ASSERT_TRUE(driver.start(kFinalScreenDemo));
    std::string why;
    ASSERT_GE(wait_for_final_screen(&why), 0) << why;
    ASSERT_TRUE(maximise(manager));

    const auto deadline = Clock::now() + std::chrono::milliseconds(kWaitMs);
    do {
        const WindowCapture c = driver.session.capture(driver.window);
        if (c.empty()) continue;
        const WholeScalePicture picture = decode_at_whole_scale(c);
        why = final_screen_mismatch(picture.screen);
        const bool black_corners =
            c.at(0, 0) == 0xFF000000u && c.at(c.width - 1, c.height - 1) == 0xFF000000u;
        const bool margins = picture.x0 > 0 || picture.y0 > 0;
        if (why.empty() && !black_corners && margins) why = "the margins are not black";
        if (why.empty()) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (Clock::now() < deadline);
    EXPECT_EQ(why, "");
    EXPECT_GT(driver.session.window_size(driver.window).width, 1000)
        << "the window left its maximised size";
}

// Keys typed into a maximised window change a few cells at a time, drawn and shown only where
// they changed: through the whole-scale view each must land on its own cells, and the blinking
// cursor must leave no trace behind it.
TEST_F(WindowRepaint, KeysTypedIntoAMaximisedWindowShowAtItsScale) {
    KELDORA_E2E_SETUP(driver);
    KELDORA_SKIP_WITHOUT_OPENBOX();
    WindowManager manager(driver.session);
    ASSERT_TRUE(manager.ok()) << manager.error();
    ASSERT_TRUE(driver.start(kKeldora));
    ASSERT_TRUE(driver.wait_for_text("Rules (Y/N)?"));
    ASSERT_TRUE(maximise(manager));
    const auto scaled_screen = [&](DecodedScreen* screen) {
        const WindowCapture c = driver.session.capture(driver.window);
        if (c.empty()) return false;
        *screen = decode_at_whole_scale(c).screen;
        return screen->valid;
    };
    const std::string typed = "abcdefgh";
    for (size_t i = 0; i < typed.size(); ++i) {
        ASSERT_TRUE(driver.type(typed.substr(i, 1)));
        const std::string want = "Rules (Y/N)? " + typed.substr(0, i + 1);
        DecodedScreen screen;
        std::string row;
        const auto deadline = Clock::now() + std::chrono::milliseconds(kWaitMs);
        do {
            if (scaled_screen(&screen)) row = screen.trimmed_row(3);
            // The cursor's cell may decode as anything while the cursor shows.
            if (row.rfind(want, 0) == 0 && row.size() <= want.size() + 1) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        } while (Clock::now() < deadline);
        ASSERT_EQ(row.substr(0, want.size()), want);
        EXPECT_LE(row.size(), want.size() + 1) << "'" << row << "'";
        EXPECT_EQ(screen.trimmed_row(1), "Welcome to  *** KELDORA ***");
        for (int r = 4; r <= DecodedScreen::kRows; ++r) EXPECT_EQ(screen.trimmed_row(r), "") << r;
    }
}

// Rounds of exposure, resize and unmap/map while the program prints as fast as it can: the
// program lives, its memory stays flat, and the screen it ends on is exact. The resident size
// wanders by up to 3 MB as the window's buffers change size, so the peaks of the middle and the
// last thousand rounds are compared, after a first thousand to warm up; a lost frame buffer a
// round, or 10 KB a round, would add far more than the 8 MB allowed.
TEST_F(WindowRepaint, StormOfExposuresResizesAndMinimisesLosesNothing) {
    KELDORA_E2E_SETUP(driver);
    ASSERT_TRUE(driver.start(kFinalScreenDemo, {"storm"}));
    ASSERT_TRUE(driver.wait_for_text("of the storm"));
    Display* display = driver.session.display();
    const Window window = driver.window;
    constexpr int kRounds = 3000, kRoundsPerPeak = 1000, kSampleEvery = 50;
    long peak_kib[kRounds / kRoundsPerPeak] = {};
    for (int round = 0; round < kRounds; ++round) {
        XClearArea(display, window, 0, 0, 0, 0, True);
        XResizeWindow(display, window, 641 + round % 200, 401 + round % 100);
        XUnmapWindow(display, window);
        XMapWindow(display, window);
        if (round % kSampleEvery != 0) continue;
        XSync(display, False);
        long& peak = peak_kib[round / kRoundsPerPeak];
        peak = std::max(peak, process_memory_kib(driver.session.program_pid(), "VmRSS:"));
    }
    XSync(display, False);
    ASSERT_EQ(driver.session.wait_exit(0), XSession::kTimedOut) << "the program died in the storm";
    std::printf(
        "[ figure ] resident peaks %ld, %ld, %ld KiB in rounds 1-1000, 1001-2000, 2001-3000\n",
        peak_kib[0], peak_kib[1], peak_kib[2]);
#if !defined(__SANITIZE_THREAD__) && !defined(__SANITIZE_ADDRESS__)
    EXPECT_LT(peak_kib[2] - peak_kib[1], 8192) << "memory grew during the storm";
#else
    // A sanitized program's memory is the sanitizer's: AddressSanitizer keeps freed blocks in
    // quarantine, some 5 MB more every thousand rounds here, before and after any change.
#endif

    ASSERT_TRUE(wait_until([&] { return driver.session.window_size(window).width == 640; }))
        << "the window did not return to 640 x 400";
    ASSERT_TRUE(driver.type("x"));
    std::string why;
    EXPECT_GE(wait_for_final_screen(&why), 0) << why;
}

}  // namespace
