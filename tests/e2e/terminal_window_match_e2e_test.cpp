// The same game in the terminal and in the window: one won and one lost, the same keys typed
// into tmux and into the window under Xvfb, every screen held cell for cell, colours included.
#include <sstream>

#include "tests/e2e/keldora_rules.h"
#include "tests/e2e/screen_driver.h"
#include "tests/e2e/tmux_session.h"
#include "tests/support/pane_decoder.h"

namespace {

constexpr int kStepTimeoutMs = 10000;

// The lowest row that holds anything.
std::string last_row(const PaneScreen& pane) {
    for (int row = pane.rows(); row >= 1; --row) {
        const std::string text = pane.trimmed_row(row);
        if (!text.empty()) return text;
    }
    return "";
}

class TerminalMatchesWindowE2E : public ::testing::Test {
  protected:
    void SetUp() override {
        KELDORA_E2E_SETUP(window);
        if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
        ASSERT_TRUE(window.start(kKeldoraFixedTimer));
        ASSERT_TRUE(tmux.start(kKeldoraFixedTimer, "", 80, 25, colour_environment()));
        ASSERT_TRUE(same_screens("the welcome", [](const PaneScreen& p) {
            return last_row(p) == "Rules (Y/N)?";
        }));
    }

    // 24-bit colour, where the palette's exact RGB reads back as its text colour.
    virtual std::string colour_environment() const { return "COLORTERM=truecolor"; }

    PaneScreen pane() { return decode_pane(tmux.capture(true), 80, 25); }

    // Polls both until the pane shows what `ready` wants and the window shows the same, cell for
    // cell; a failure names the step and shows both screens.
    bool same_screens(const std::string& step, const std::function<bool(const PaneScreen&)>& ready) {
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(kStepTimeoutMs);
        std::string difference = "the terminal never got there";
        do {
            shown = pane();
            if (ready(shown)) {
                difference = pane_window_difference(shown, window.screen());
                if (difference.empty()) return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
        } while (std::chrono::steady_clock::now() < deadline);
        ADD_FAILURE() << step << ":\n"
                      << difference << "terminal:\n"
                      << shown.text() << "window:\n"
                      << window.screen().text();
        return false;
    }

    // Types a line into both; true once both wait at the next prompt with the same screen.
    bool answer(const std::string& reply) {
        const std::string before = shown.text();
        if (!window.type(reply + "\n")) return false;
        if (!reply.empty() && !tmux.type(reply)) return false;
        if (!tmux.keys("Enter")) return false;
        return same_screens("after typing '" + reply + "'", [&](const PaneScreen& p) {
            const std::string row = last_row(p);
            return p.text() != before && (is_prompt(row) || row == "Press any key to continue");
        });
    }

    // The score printed two rows above the prompt, -1 for a hint.
    int score_shown() {
        for (int row = shown.rows(); row > 2; --row) {
            if (shown.trimmed_row(row).empty()) continue;
            int score = -1;
            std::istringstream(shown.trimmed_row(row - 2)) >> score;
            return score;
        }
        return -1;
    }

    // At "Play again": Enter ends the game with END's prompt, and a key ends both with 0.
    void end_both() {
        ASSERT_EQ(last_row(shown), "Play again (Y/N)?") << shown.text();
        ASSERT_TRUE(answer(""));
        EXPECT_EQ(shown.trimmed_row(25), "Press any key to continue");
        EXPECT_NE(shown.text().find("Bye!"), std::string::npos) << shown.text();
        ASSERT_TRUE(window.type("q"));
        ASSERT_TRUE(tmux.type("q"));
        EXPECT_EQ(window.wait_exit(5000), 0);
        EXPECT_EQ(tmux.wait_exit(), 0);
        EXPECT_EQ(tmux.stty_before(), tmux.stty_after());
    }

    ScreenDriver window;
    TmuxSession tmux;
    PaneScreen shown{80, 25};
};

// The won game again in the 256 colours and in the 16 ANSI colours, read back to the nearest
// text colour.
class TerminalMatchesWindowInEachDepthE2E : public TerminalMatchesWindowE2E,
                                            public ::testing::WithParamInterface<const char*> {
  protected:
    std::string colour_environment() const override { return GetParam(); }
};

TEST_P(TerminalMatchesWindowInEachDepthE2E, AWonGameWithTheRules) {
    ASSERT_TRUE(answer("y"));
    EXPECT_NE(shown.text().find("But be careful!"), std::string::npos) << shown.text();
    std::vector<int> candidates = all_possible_secrets();
    for (int count = 1; count <= 20 && last_row(shown) != "Play again (Y/N)?"; ++count) {
        ASSERT_FALSE(candidates.empty());
        const int guess = candidates.front();
        ASSERT_TRUE(answer(std::to_string(guess)));
        const int score = score_shown();
        std::erase_if(candidates, [&](int c) { return score_of(c, guess) != score; });
    }
    EXPECT_NE(shown.text().find("You guessed it in "), std::string::npos) << shown.text();
    end_both();
}

INSTANTIATE_TEST_SUITE_P(ColourDepths, TerminalMatchesWindowInEachDepthE2E,
                         ::testing::Values("COLORTERM=truecolor", "TERM=xterm-256color",
                                           "TERM=xterm"));

// Hints first, then twenty guesses that miss the number the fixed TIMER picks.
TEST_F(TerminalMatchesWindowE2E, ALostGameWithHints) {
    ASSERT_TRUE(answer("n"));
    for (const char* hint : {"99", "1000", "100", "abc"}) {
        ASSERT_TRUE(answer(hint));
        EXPECT_NE(shown.text().find("Hint: "), std::string::npos) << hint;
    }
    const int guesses[20] = {102, 134, 156, 178, 190, 203, 245, 267, 289, 301,
                             324, 356, 378, 401, 425, 467, 489, 512, 536, 578};
    for (int guess : guesses) ASSERT_TRUE(answer(std::to_string(guess)));
    ASSERT_NE(shown.text().find("Sorry, you didn't guess it."), std::string::npos)
        << "the fixed TIMER's number was guessed\n"
        << shown.text();
    EXPECT_NE(shown.text().find("My number was "), std::string::npos);
    end_both();
}

}  // namespace
