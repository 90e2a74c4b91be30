// The Windows build under Wine against the Linux build: the same game, cell for cell, and the
// window's Alt+Enter steps. These run only with KELDORA_WINDOWS_BUILD naming the Windows
// build (tools/windows.sh test); the Linux suite skips them.
#include <X11/keysym.h>

#include <sstream>

#include "tests/e2e/keldora_rules.h"
#include "tests/e2e/screen_driver.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr int kStepTimeoutMs = 10000;

std::string last_row(const DecodedScreen& screen) {
    for (int row = 25; row >= 1; --row) {
        const std::string text = screen.trimmed_row(row);
        if (!text.empty()) return text;
    }
    return "";
}

// Cells that differ, in character or colour, one line each; empty when the screens agree.
std::string difference(const DecodedScreen& linux_screen, const DecodedScreen& windows_screen) {
    std::ostringstream out;
    for (int row = 1; row <= 25; ++row) {
        for (int column = 1; column <= 80; ++column) {
            const DecodedCell& a = linux_screen.cell(row, column);
            const DecodedCell& b = windows_screen.cell(row, column);
            if (a.code != b.code || a.fg != b.fg || a.bg != b.bg) {
                out << "row " << row << " column " << column << ": Linux " << int(a.code) << "/"
                    << int(a.fg) << "/" << int(a.bg) << ", Windows " << int(b.code) << "/"
                    << int(b.fg) << "/" << int(b.bg) << "\n";
            }
        }
    }
    return out.str();
}

class WindowsBuildE2E : public ::testing::Test {
  protected:
    void SetUp() override {
        windows_build_ = XSession::windows_build();
        if (windows_build_.empty()) {
            GTEST_SKIP() << "KELDORA_WINDOWS_BUILD is not set (bash tools/windows.sh test)";
        }
        KELDORA_E2E_SETUP(windows);
        KELDORA_E2E_SETUP(linux_build);
    }

    // Starts the Linux program: the launch looks at KELDORA_WINDOWS_BUILD, so it is taken away
    // for the moment of the start.
    bool start_linux(const std::string& program, const std::vector<std::string>& args = {}) {
        set_environment("KELDORA_WINDOWS_BUILD", nullptr);
        const bool started = linux_build.start(program, args);
        set_environment("KELDORA_WINDOWS_BUILD", windows_build_.c_str());
        return started;
    }

    // Polls both windows until the Linux one shows what `ready` wants and the Windows one the
    // same screen, cell for cell.
    bool same_screens(const std::string& step, const std::function<bool(const DecodedScreen&)>& ready) {
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(scaled_ms(kStepTimeoutMs));
        std::string why = "the Linux build never got there";
        DecodedScreen windows_screen;
        do {
            shown = linux_build.screen();
            if (shown.valid && ready(shown)) {
                windows_screen = windows.screen();
                why = difference(shown, windows_screen);
                if (why.empty()) return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
        } while (std::chrono::steady_clock::now() < deadline);
        ADD_FAILURE() << step << ":\n" << why << "Linux:\n" << shown.text() << "Windows:\n"
                      << windows_screen.text();
        return false;
    }

    bool answer(const std::string& reply) {
        const std::string before = shown.text();
        if (!linux_build.type(reply + "\n") || !windows.type(reply + "\n")) return false;
        return same_screens("after typing '" + reply + "'", [&](const DecodedScreen& s) {
            const std::string row = last_row(s);
            return s.text() != before && (is_prompt(row) || row == "Press any key to continue");
        });
    }

    int score_shown() const {
        for (int row = 25; row > 2; --row) {
            if (shown.trimmed_row(row).empty()) continue;
            int score = -1;
            std::istringstream(shown.trimmed_row(row - 2)) >> score;
            return score;
        }
        return -1;
    }

    std::string windows_build_;
    ScreenDriver windows;
    ScreenDriver linux_build;
    DecodedScreen shown;
};

// Both builds start from the same TIMER, so they pick the same number: the rules, a hint, a
// won game, another game lost with twenty misses, and the end prompt, every screen the same.
TEST_F(WindowsBuildE2E, WholeGamesShowTheSameScreensAsTheLinuxBuild) {
    ASSERT_TRUE(start_linux(kKeldoraFixedTimer));
    ASSERT_TRUE(windows.start(kKeldoraFixedTimer));
    ASSERT_TRUE(same_screens("the welcome", [](const DecodedScreen& s) {
        return last_row(s) == "Rules (Y/N)?";
    }));
    ASSERT_TRUE(answer("y"));
    ASSERT_TRUE(answer("1000"));
    std::vector<int> candidates = all_possible_secrets();
    for (int count = 1; count <= 20 && last_row(shown) != "Play again (Y/N)?"; ++count) {
        ASSERT_FALSE(candidates.empty());
        const int guess = candidates.front();
        ASSERT_TRUE(answer(std::to_string(guess)));
        const int score = score_shown();
        std::erase_if(candidates, [&](int c) { return score_of(c, guess) != score; });
    }
    EXPECT_NE(shown.text().find("You guessed it in "), std::string::npos) << shown.text();
    ASSERT_TRUE(answer("y"));
    for (int count = 1; count <= 20 && last_row(shown) != "Play again (Y/N)?"; ++count) {
        ASSERT_TRUE(answer(count % 2 ? "102" : "201"));
    }
    ASSERT_EQ(last_row(shown), "Play again (Y/N)?") << shown.text();
    ASSERT_TRUE(answer("n"));
    EXPECT_EQ(shown.trimmed_row(25), "Press any key to continue");
    ASSERT_TRUE(linux_build.type("q"));
    ASSERT_TRUE(windows.type("q"));
    EXPECT_EQ(linux_build.wait_exit(), 0);
    EXPECT_EQ(windows.wait_exit(), 0);
}

// Alt+Enter steps windowed, full screen stretched, smoothed, aspect kept, smoothed, windowed:
// the first press fills the screen with the picture, the fifth gives back the 640 x 400
// window with the same text.
TEST_F(WindowsBuildE2E, AltEnterGoesFullScreenAndBack) {
    ASSERT_TRUE(windows.start(kKeldora));
    DecodedScreen screen;
    ASSERT_TRUE(windows.wait_for_text("Rules (Y/N)? ", &screen)) << screen.text();
    const std::string text = screen.text();
    ASSERT_TRUE(windows.session.focus(windows.window));
    ASSERT_TRUE(windows.session.press_key(XK_Return, kAlt));
    bool full = false;
    for (int i = 0; i < 200 && !full; ++i) {
        const WindowSize size = windows.session.window_size(windows.window);
        full = size.width >= 1280 && size.height >= 1024;
        if (!full) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(full) << "Alt+Enter filled the screen";
    // Stretched to the screen: the top left cell's glyph now covers more than 8 x 16 pixels,
    // but the picture is there (not black).
    const WindowCapture picture = windows.session.capture(windows.window);
    ASSERT_FALSE(picture.empty());
    int lit = 0;
    for (uint32_t pixel : picture.pixels) lit += (pixel & 0xFFFFFF) != 0;
    EXPECT_GT(lit, 1000) << "the full screen shows the text";
    for (int press = 2; press <= 5; ++press) {
        ASSERT_TRUE(windows.session.focus(windows.window));
        ASSERT_TRUE(windows.session.press_key(XK_Return, kAlt));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    bool back = false;
    for (int i = 0; i < 200 && !back; ++i) {
        const WindowSize size = windows.session.window_size(windows.window);
        back = size.width == 640 && size.height == 400;
        if (!back) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(back) << "the fifth Alt+Enter gave back the window";
    ASSERT_TRUE(windows.wait_for([&](const DecodedScreen& s) { return s.text() == text; }, &screen))
        << screen.text();
    ASSERT_TRUE(windows.type("n\n"));
    EXPECT_TRUE(windows.wait_for_text("Guess #1?"));
    windows.session.kill_program();
}

}  // namespace
