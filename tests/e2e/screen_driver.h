// Drives a runtime program in its window under a private Xvfb: launches it, types, and reads
// the 80 x 25 screen back from the window's pixels.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/test_programs.h"
#include "tests/support/screen_decoder.h"
#include "tests/support/time_scale.h"
#include "tests/support/x_session.h"

// True once glyph rows 0-12 of the cell hold a lit pixel (rows 14-15 may hold the cursor).
inline bool cell_shows_glyph(Display* display, Window window, int row, int column) {
    XImage* image = XGetImage(display, window, (column - 1) * 8, (row - 1) * 16, 8, 13, AllPlanes,
                              ZPixmap);
    if (!image) return false;
    bool lit = false;
    for (int y = 0; y < 13 && !lit; ++y) {
        for (int x = 0; x < 8 && !lit; ++x) lit = (XGetPixel(image, x, y) & 0xFFFFFF) != 0;
    }
    XDestroyImage(image);
    return lit;
}

class ScreenDriver {
  public:
    static constexpr int kTimeoutMs = 8000;
    // A program's first window under a machine loaded by parallel builds: a wait, not a limit.
    static constexpr int kWindowTimeoutMs = 20000;

    XSession session;
    Window window = 0;

    // Starts the program and waits for its window; false (with a test failure) otherwise.
    bool start(const std::string& program, const std::vector<std::string>& args = {}) {
        if (!session.ok()) {
            ADD_FAILURE() << session.error();
            return false;
        }
        if (!session.launch(program, args)) {
            ADD_FAILURE() << "cannot start " << program;
            return false;
        }
        window = session.find_window("Untitled", kWindowTimeoutMs, session.program_pid());
        if (!window) ADD_FAILURE() << "no window named Untitled";
        return window != 0;
    }

    DecodedScreen screen() {
        WindowCapture picture = session.capture(window);
        if (picture.empty()) return DecodedScreen{};
        return decode_text_screen(picture.pixels.data(), picture.width, picture.height);
    }

    // Polls the screen until the condition holds; the last screen seen is left in *last.
    bool wait_for(const std::function<bool(const DecodedScreen&)>& condition,
                  DecodedScreen* last = nullptr, int timeout_ms = kTimeoutMs) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(scaled_ms(timeout_ms));
        DecodedScreen seen;
        do {
            seen = screen();
            if (seen.valid && condition(seen)) {
                if (last) *last = seen;
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(15));
        } while (std::chrono::steady_clock::now() < deadline);
        if (last) *last = seen;
        return false;
    }

    bool wait_for_text(const std::string& text, DecodedScreen* last = nullptr,
                       int timeout_ms = kTimeoutMs) {
        return wait_for([&](const DecodedScreen& s) { return s.find_text(text).found(); }, last,
                        timeout_ms);
    }

    bool type(const std::string& text) { return session.focus(window) && session.type_text(text); }

    // Waits until a dialog the program opened has the keyboard. Wine on a bare X server does
    // not move the X focus to a new message box: there the test gives it the focus, as the
    // player's click on it would.
    bool dialog_takes_focus(Window dialog) {
        if (!XSession::windows_build().empty() && !session.focus(dialog)) return false;
        return session.wait_for_focus(dialog, kTimeoutMs);
    }

    int wait_exit(int timeout_ms = kTimeoutMs) { return session.wait_exit(timeout_ms); }
};

// Skips without Xvfb and fails when the private server cannot start.
#define KELDORA_E2E_SETUP(driver)                         \
    do {                                                  \
        KELDORA_SKIP_WITHOUT_XVFB();                      \
        ASSERT_TRUE((driver).session.ok()) << (driver).session.error(); \
    } while (0)
