// The error dialog end to end: the demonstration program raises errors in its window; each
// dialog is found by caption, read, and answered with a real key.
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "tests/e2e/screen_driver.h"

namespace {

struct ExpectedBox {
    const char* caption;
    const char* text;
    KeySym answer;
};

class ErrorDialogE2E : public ::testing::Test {
  protected:
    void SetUp() override { KELDORA_E2E_SETUP(driver); }

    void answer_boxes(const std::vector<ExpectedBox>& boxes) {
        for (const ExpectedBox& box : boxes) {
            Window dialog = driver.session.find_window(box.caption, ScreenDriver::kTimeoutMs);
            ASSERT_NE(dialog, 0u) << box.caption;
            EXPECT_EQ(driver.session.window_property_text(dialog, "_KELDORA_MESSAGE_TEXT"),
                      box.text)
                << box.caption;
            ASSERT_TRUE(driver.session.wait_for_focus(dialog, ScreenDriver::kTimeoutMs));
            ASSERT_TRUE(driver.session.press_key(box.answer)) << box.caption;
            // The same caption may come again; wait until this box is gone.
            for (int i = 0; i < 200 && driver.session.find_window(box.caption, 0) == dialog; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
    }

    ScreenDriver driver;
};

TEST_F(ErrorDialogE2E, WindowIsTheStandardTextScreen) {
    ASSERT_TRUE(driver.start(kErrorDemo, {"wait"}));
    WindowSize size = driver.session.window_size(driver.window);
    EXPECT_EQ(size.width, 640);
    EXPECT_EQ(size.height, 400);
    EXPECT_TRUE(driver.wait_for_text("Error demonstration"));
}

TEST_F(ErrorDialogE2E, YesContinuesWithTheNextStatementUntilANonContinuableError) {
    ASSERT_TRUE(driver.start(kErrorDemo, {"continue"}));
    answer_boxes({
        {"Unhandled Error #5", "Line: 3 (in main module)\nIllegal function call\nContinue?", XK_y},
        {"Unhandled Error #9", "Line: 4 (in main module)\nSubscript out of range\nContinue?",
         XK_Return},
        {"Unhandled Error #42", "Line: 5 (in main module)\nUnprintable error\nContinue?", XK_y},
        {"Critical Error #300", "Line: 6 (in main module)\nMemory region out of range", XK_Return},
    });
    EXPECT_EQ(driver.wait_exit(), 0);
}

TEST_F(ErrorDialogE2E, NoStopsTheProgram) {
    ASSERT_TRUE(driver.start(kErrorDemo, {"continue"}));
    ASSERT_NE(driver.session.find_window("Unhandled Error #5", ScreenDriver::kTimeoutMs), 0u);
    // The PRINT whose first call failed printed nothing, not even its line end.
    DecodedScreen screen;
    ASSERT_TRUE(driver.wait_for_text("Error demonstration", &screen));
    EXPECT_EQ(screen.find_text("Error demonstration").row, 1);
    EXPECT_EQ(screen.row_text(2), std::string(80, ' '));
    answer_boxes({{"Unhandled Error #5",
                   "Line: 3 (in main module)\nIllegal function call\nContinue?", XK_n}});
    EXPECT_EQ(driver.wait_exit(), 0);
}

// Under a window manager: Escape and the close button leave the box up and the program
// waiting; a later Y still answers it and the program goes on to its next error.
TEST_F(ErrorDialogE2E, EscapeAndTheCloseButtonLeaveTheBoxOpen) {
    if (!XSession::window_manager_available()) GTEST_SKIP() << "openbox is not installed";
    ASSERT_TRUE(driver.session.start_window_manager()) << driver.session.error();
    ASSERT_TRUE(driver.start(kErrorDemo, {"continue"}));
    const Window box = driver.session.find_window("Unhandled Error #5", ScreenDriver::kTimeoutMs);
    ASSERT_NE(box, 0u);
    // openbox may give the focus to the game's window when it maps it after the box: the keys
    // go to the box as a player's click on it would send them.
    ASSERT_TRUE(driver.session.focus(box));
    ASSERT_TRUE(driver.session.press_key(XK_Escape));
    ASSERT_TRUE(driver.session.close_window(box));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(driver.session.find_window("Unhandled Error #5", 0), box);
    EXPECT_EQ(driver.wait_exit(0), XSession::kTimedOut) << "the program waits for an answer";
    ASSERT_TRUE(driver.session.focus(box));
    ASSERT_TRUE(driver.session.press_key(XK_y));
    const Window next = driver.session.find_window("Unhandled Error #9", ScreenDriver::kTimeoutMs);
    ASSERT_NE(next, 0u) << "Y answered the box and the program went on";
    ASSERT_TRUE(driver.session.focus(next));
    ASSERT_TRUE(driver.session.press_key(XK_n));
    EXPECT_EQ(driver.wait_exit(), 0);
}

// Where a window lies on the screen, its border left out.
struct ScreenRect {
    int x = 0, y = 0, width = 0, height = 0;
};

ScreenRect screen_rect(XSession& session, Window window) {
    Display* x = session.display();
    XWindowAttributes a{};
    Window child = 0;
    ScreenRect r;
    if (!XGetWindowAttributes(x, window, &a)) return r;
    XTranslateCoordinates(x, window, DefaultRootWindow(x), 0, 0, &r.x, &r.y, &child);
    r.width = a.width;
    r.height = a.height;
    return r;
}

// The box belongs to the game's window: it lies over it (inside it and centred on it, for a box
// opened after the window was moved away from the screen's centre), is
// transient for it, and has the keyboard as soon as it shows, so the first real key answers
// it, with no click and no test helper moving the focus; a focus moved to the window while
// the box is up comes back to the box. With and without a window manager;
// a second box comes up the same way after the first is answered.
TEST_F(ErrorDialogE2E, TheBoxOpensOverTheGameWindowWithTheKeyboard) {
    for (const bool managed : {false, true}) {
        SCOPED_TRACE(managed ? "openbox" : "no window manager");
        if (managed) {
            if (!XSession::window_manager_available()) GTEST_SKIP() << "openbox is not installed";
            driver.session.kill_program();
            ASSERT_TRUE(driver.session.start_window_manager()) << driver.session.error();
        }
        ASSERT_TRUE(driver.start(kErrorDemo, {"continue"}));
        // Away from the screen's centre, so a box centred on the screen is told from one on
        // the window.
        XMoveWindow(driver.session.display(), driver.window, 40, 30);
        XSync(driver.session.display(), False);
        ASSERT_TRUE(driver.wait_for_text("Error demonstration"));
        for (const char* caption : {"Unhandled Error #5", "Unhandled Error #9"}) {
            SCOPED_TRACE(caption);
            const Window box = driver.session.find_window(caption, ScreenDriver::kTimeoutMs);
            ASSERT_NE(box, 0u);
            EXPECT_EQ(driver.session.transient_for(box), driver.window);
            ASSERT_TRUE(driver.session.wait_for_focus(box, 2000)) << "the box has no keyboard";
            // The first box may have come up before the window was moved.
            const ScreenRect game = screen_rect(driver.session, driver.window);
            const ScreenRect shown = screen_rect(driver.session, box);
            // openbox centres a dialog's frame, title bar and all, on its owner's.
            if (caption[17] == '9') {
                EXPECT_GE(shown.x, game.x);
                EXPECT_GE(shown.y, game.y);
                EXPECT_LE(shown.x + shown.width, game.x + game.width);
                EXPECT_LE(shown.y + shown.height, game.y + game.height);
                EXPECT_NEAR(shown.x + shown.width / 2, game.x + game.width / 2, 2);
                EXPECT_NEAR(shown.y + shown.height / 2, game.y + game.height / 2, managed ? 40 : 2);
            }
            std::printf("[ figure ] %s: box at %d,%d %dx%d over the window at %d,%d %dx%d\n",
                        caption, shown.x, shown.y, shown.width, shown.height, game.x, game.y,
                        game.width, game.height);
            // A focus handed to the game's window while the box is up comes back to the box.
            XSetInputFocus(driver.session.display(), driver.window, RevertToParent, CurrentTime);
            XSync(driver.session.display(), False);
            ASSERT_TRUE(driver.session.wait_for_focus(box, 2000)) << "the owner kept the focus";
            ASSERT_TRUE(driver.session.press_key(XK_y));
            for (int i = 0; i < 200 && driver.session.find_window(caption, 0) == box; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            EXPECT_NE(driver.session.find_window(caption, 0), box) << "Y did not answer";
        }
    }
}

TEST_F(ErrorDialogE2E, CriticalErrorShowsItsBoxAndEnds) {
    ASSERT_TRUE(driver.start(kErrorDemo, {"critical"}));
    answer_boxes({{"Critical Error #4", "Out of memory", XK_Return}});
    EXPECT_EQ(driver.wait_exit(), 0);
}

// Every close ends the process with exit code 0; the time from the request to the end must
// stay under a second in the best of three tries. A runtime that waits too long does so every
// time, while a machine busy with parallel builds delays one try now and then.
TEST_F(ErrorDialogE2E, ClosingTheWindowWhileWaitingEndsWithinASecond) {
    constexpr int kTries = 3;
    auto best = std::chrono::steady_clock::duration::max();
    for (int attempt = 1; attempt <= kTries && best >= scaled(std::chrono::milliseconds(1000));
         ++attempt) {
        SCOPED_TRACE("try " + std::to_string(attempt));
        driver.session.kill_program();
        ASSERT_TRUE(driver.start(kErrorDemo, {"wait"}));
        ASSERT_TRUE(driver.wait_for_text("Error demonstration"));
        const auto closed_at = std::chrono::steady_clock::now();
        ASSERT_TRUE(driver.session.close_window(driver.window));
        ASSERT_EQ(driver.wait_exit(ScreenDriver::kTimeoutMs), 0);
        const auto elapsed = std::chrono::steady_clock::now() - closed_at;
        std::printf("[ figure ] try %d: closed after %lld ms\n", attempt,
                    static_cast<long long>(
                        std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count()));
        best = std::min(best, elapsed);
    }
    EXPECT_LT(best, scaled(std::chrono::milliseconds(1000)));
}

}  // namespace
