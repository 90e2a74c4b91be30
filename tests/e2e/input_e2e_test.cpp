// INPUT and the program control keys end to end: real X keys into the window, the screen read
// back from its pixels.
#include <X11/keysym.h>

#include "tests/e2e/screen_driver.h"

namespace {

class InputE2E : public ::testing::Test {
  protected:
    void SetUp() override { KELDORA_E2E_SETUP(driver); }

    void start(const char* mode) {
        ASSERT_TRUE(driver.start(kInputDemo, {mode}));
        if (std::string(mode) == "input") {
            ASSERT_TRUE(driver.wait_for_text("Text? ", &screen));
        }
    }

    // Waits until a row reads exactly the text (trailing spaces ignored).
    bool row_becomes(int row, const std::string& text) {
        return driver.wait_for([&](const DecodedScreen& s) { return s.trimmed_row(row) == text; },
                               &screen);
    }

    // The BIOS buffer holds 15 keys and INPUT takes one every 10 ms: type in short bursts.
    void type_at_typing_speed(const std::string& text) {
        for (size_t i = 0; i < text.size(); i += 8) {
            ASSERT_TRUE(driver.type(text.substr(i, 8)));
            // A slower (sanitized) program drains the 15-key buffer more slowly.
            std::this_thread::sleep_for(scaled(std::chrono::milliseconds(120)));
        }
    }

    ScreenDriver driver;
    DecodedScreen screen;
};

TEST_F(InputE2E, StringAndSingleInputShowOnlyAcceptedKeys) {
    start("input");
    // With one target a comma would start a second field: it is refused.
    ASSERT_TRUE(driver.type("Hi, \"you\""));
    ASSERT_TRUE(row_becomes(1, "Text? Hi \"you\"")) << screen.text();
    // Arrows and other extended keys do nothing.
    for (KeySym key : {XK_Left, XK_Right, XK_Up, XK_Home, XK_F1}) {
        ASSERT_TRUE(driver.session.press_key(key));
    }
    // Ctrl+Enter is a line feed, which INPUT ignores; Enter ends the line.
    ASSERT_TRUE(driver.session.press_key(XK_Return, kControl));
    ASSERT_TRUE(driver.type("!"));
    ASSERT_TRUE(row_becomes(1, "Text? Hi \"you\"!")) << screen.text();
    ASSERT_TRUE(driver.type("\n"));
    ASSERT_TRUE(row_becomes(2, "[Hi \"you\"!]")) << screen.text();
    ASSERT_TRUE(row_becomes(3, "Number?")) << screen.text();
    // Letters, a second point, a D exponent and a comma are refused as they are typed.
    ASSERT_TRUE(driver.type("1x2.5.D,e1"));
    ASSERT_TRUE(row_becomes(3, "Number? 12.5e1")) << screen.text();
    ASSERT_TRUE(driver.type("\n"));
    ASSERT_TRUE(row_becomes(4, "= 125")) << screen.text();
    EXPECT_TRUE(row_becomes(5, "Text?")) << "Enter moved to the next line";
}

TEST_F(InputE2E, BackspaceAcrossAWrappedLineAndTab) {
    start("input");
    // "Text? " takes 6 columns: 74 letters fill row 1, the rest wraps to row 2.
    std::string letters;
    for (int i = 0; i < 84; ++i) letters += static_cast<char>('a' + i % 26);
    type_at_typing_speed(letters);
    ASSERT_TRUE(row_becomes(2, letters.substr(74))) << screen.text();
    ASSERT_TRUE(driver.type(std::string(11, '\b')));
    // Row 2 empties after the tenth key; wait for the eleventh, which takes row 1's last letter.
    const std::string shortened = "Text? " + letters.substr(0, 73) + " ";
    ASSERT_TRUE(driver.wait_for(
        [&](const DecodedScreen& s) {
            return s.row_text(1) == shortened && s.trimmed_row(2).empty();
        },
        &screen))
        << screen.text();
    // The next key continues the line exactly where typing from the start would put it: the
    // last column of row 1, then row 2.
    ASSERT_TRUE(driver.type("XY"));
    ASSERT_TRUE(row_becomes(2, "Y")) << screen.text();
    EXPECT_EQ(screen.row_text(1), "Text? " + letters.substr(0, 73) + "X");
    ASSERT_TRUE(driver.type("\tZ"));
    // Tab pads the text (75 characters) with spaces to 80, a multiple of 8.
    ASSERT_TRUE(row_becomes(2, "Y     Z")) << screen.text();
}

TEST_F(InputE2E, ControlKeysWhileInputWaitsEndWithZero) {
    struct Case {
        const char* name;
        KeySym key;
        unsigned modifiers;
    };
    const Case cases[] = {
        {"Alt+F4", XK_F4, kAlt},
        {"Ctrl+Break", XK_Pause, kControl},
        {"Ctrl+Scroll Lock", XK_Scroll_Lock, kControl},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        driver.session.kill_program();
        start("input");
        ASSERT_TRUE(driver.session.focus(driver.window));
        ASSERT_TRUE(driver.session.press_key(c.key, c.modifiers));
        EXPECT_EQ(driver.wait_exit(), 0);
    }
    driver.session.kill_program();
    start("input");
    ASSERT_TRUE(driver.session.close_window(driver.window));
    EXPECT_EQ(driver.wait_exit(), 0) << "closing the window";
}

TEST_F(InputE2E, PauseStopsTheProgramUntilTheNextKey) {
    start("count");
    ASSERT_TRUE(driver.wait_for_text("Count 3", &screen));
    ASSERT_TRUE(driver.session.focus(driver.window));
    ASSERT_TRUE(driver.session.press_key(XK_Pause));
    // The counter stops once the pause reaches the program, which a loaded machine may delay:
    // wait until it has stood still for 400 ms, then check that it stays so.
    std::string paused = driver.screen().row_text(1);
    auto still_since = std::chrono::steady_clock::now();
    const auto deadline = still_since + scaled(std::chrono::milliseconds(ScreenDriver::kTimeoutMs));
    while (std::chrono::steady_clock::now() - still_since < std::chrono::milliseconds(400)) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the counter never stopped";
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const std::string now = driver.screen().row_text(1);
        if (now != paused) paused = now, still_since = std::chrono::steady_clock::now();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(driver.screen().row_text(1), paused) << "the counter stands still";
    ASSERT_TRUE(driver.type("a"));
    EXPECT_TRUE(
        driver.wait_for([&](const DecodedScreen& s) { return s.row_text(1) != paused; }, &screen))
        << "a key ends the pause";
}

}  // namespace
