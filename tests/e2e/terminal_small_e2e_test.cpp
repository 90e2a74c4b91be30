// The terminal front-end in a terminal smaller than the page, in tmux: the rows around the
// cursor are shown, so that every prompt of a whole game is visible when it is asked, also
// after a resize mid-game; and a bracketed paste of 10,000 characters arrives whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/e2e/keldora_rules.h"
#include "tests/e2e/keldora_transcript.h"
#include "tests/e2e/plain_process.h"
#include "tests/e2e/test_programs.h"
#include "tests/e2e/tmux_session.h"
#include "tests/support/time_scale.h"

namespace {

std::vector<std::string> trimmed_rows(const std::string& text) {
    std::vector<std::string> rows;
    std::istringstream in(text);
    for (std::string row; std::getline(in, row);) {
        row.erase(row.find_last_not_of(' ') + 1);
        rows.push_back(row);
    }
    return rows;
}

// The pane's rows above the "too small" notice, which is the pane's last row.
std::vector<std::string> page_rows(const std::string& pane) {
    std::vector<std::string> rows = trimmed_rows(pane);
    if (!rows.empty() && rows.back().rfind("Terminal too small", 0) == 0) rows.pop_back();
    return rows;
}

// The lowest page row with text.
std::string lowest_row(const std::string& pane) {
    const std::vector<std::string> rows = page_rows(pane);
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        if (!row->empty()) return *row;
    }
    return "";
}

class TerminalSmallE2E : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
    }

    // Types a reply and waits until a prompt is the lowest row shown: the row typed on next.
    bool answer(const std::string& reply, std::string* pane) {
        const std::string before = tmux.capture();
        if (!reply.empty() && !tmux.type(reply)) return false;
        if (!tmux.keys("Enter")) return false;
        return tmux.wait_for([&](const std::string& s) {
            *pane = s;
            return s != before && is_prompt(lowest_row(s));
        });
    }

    // A whole game with the rules, won by the solver, with every prompt in view when asked;
    // then "Play again" answered no and END's prompt in view.
    void play_whole_game(int columns, int rows) {
        SCOPED_TRACE(std::to_string(columns) + " x " + std::to_string(rows));
        ASSERT_TRUE(tmux.start(kKeldora, "", columns, rows));
        ASSERT_TRUE(tmux.wait_for([](const std::string& s) {
            return lowest_row(s) == "Rules (Y/N)?";
        })) << tmux.capture();
        std::string pane;
        ASSERT_TRUE(answer("y", &pane)) << pane;
        EXPECT_EQ(lowest_row(pane), "Guess #1?") << pane;
        EXPECT_NE(pane.find("Terminal too small"), std::string::npos) << pane;
        std::vector<int> possible = all_possible_secrets();
        for (int count = 1; count <= 20; ++count) {
            const int guess = possible.front();
            ASSERT_TRUE(answer(std::to_string(guess), &pane)) << "after " << guess << "\n" << pane;
            const std::string prompt = lowest_row(pane);
            if (prompt == "Play again (Y/N)?") break;
            ASSERT_EQ(prompt, "Guess #" + std::to_string(count + 1) + "?") << pane;
            const std::vector<std::string> shown = page_rows(pane);
            int score = -1;
            for (const std::string& row : shown) {
                if (row.rfind("Guess #" + std::to_string(count) + "? ", 0) == 0)
                    score = -2;
                else if (score == -2)
                    std::istringstream(row) >> score;
            }
            ASSERT_GE(score, 0) << "the score of the last guess is in view\n" << pane;
            std::erase_if(possible, [&](int s) { return score_of(s, guess) != score; });
        }
        ASSERT_EQ(lowest_row(pane), "Play again (Y/N)?") << pane;
        ASSERT_TRUE(tmux.keys("Enter"));
        ASSERT_TRUE(tmux.wait_for([](const std::string& s) {
            return lowest_row(s) == "Press any key to continue";
        })) << tmux.capture();
        EXPECT_NE(tmux.capture().find("Bye!"), std::string::npos) << tmux.capture();
        ASSERT_TRUE(tmux.type("q"));
        EXPECT_EQ(tmux.wait_exit(), 0);
    }

    TmuxSession tmux;
};

TEST_F(TerminalSmallE2E, EveryPromptIsInViewAt80x24) { play_whole_game(80, 24); }

TEST_F(TerminalSmallE2E, EveryPromptIsInViewAt60x20) { play_whole_game(60, 20); }

// At 80 x 25 after the rules the prompt is on row 24; the terminal then loses a row.
TEST_F(TerminalSmallE2E, AResizeTo80x24KeepsThePromptInView) {
    ASSERT_TRUE(tmux.start(kKeldora, "", 80, 25));
    ASSERT_TRUE(tmux.wait_for_text("Rules (Y/N)?")) << tmux.capture();
    std::string pane;
    ASSERT_TRUE(answer("y", &pane)) << pane;
    ASSERT_EQ(trimmed_rows(pane)[23], "Guess #1?") << pane;
    ASSERT_TRUE(tmux.resize(80, 24));
    ASSERT_TRUE(tmux.wait_for([](const std::string& s) {
        return s.find("Terminal too small") != std::string::npos && lowest_row(s) == "Guess #1?";
    })) << tmux.capture();
    ASSERT_TRUE(tmux.type("12"));
    ASSERT_TRUE(tmux.wait_for([](const std::string& s) { return lowest_row(s) == "Guess #1? 12"; }))
        << "the digits typed show on the prompt's row\n"
        << tmux.capture();
    ASSERT_TRUE(answer("3", &pane)) << pane;
    EXPECT_EQ(lowest_row(pane), "Guess #2?") << pane;
    ASSERT_TRUE(tmux.keys("C-c"));
    EXPECT_EQ(tmux.wait_exit(), 0);
}

// tmux pastes with the bracketed-paste markers once the program asks for them: 10,000
// characters of lines into a program that INPUTs a text and a number in turn; its transcript
// shows every line, in order.
TEST_F(TerminalSmallE2E, ABracketedPasteOf10000CharactersArrivesWhole) {
    const std::string transcript = std::filesystem::temp_directory_path() /
                                   ("keldora-paste-" + std::to_string(getpid()) + ".txt");
    std::string paste;
    std::vector<std::string> expected;
    for (int i = 0; paste.size() < 10000; ++i) {
        char text[32];
        std::snprintf(text, sizeof text, "line %04d of the paste", i);
        paste += std::string(text) + "\n" + std::to_string(i) + "\n";
        expected.push_back("Text? " + std::string(text));
        expected.push_back("[" + std::string(text) + "]");
        expected.push_back("Number? " + std::to_string(i));
        expected.push_back("= " + std::to_string(i));
    }
    ASSERT_TRUE(tmux.start(kInputDemo, "--transcript " + transcript + " --"));
    ASSERT_TRUE(tmux.wait_for_text("Text?")) << tmux.capture();
    std::ofstream(transcript + ".paste", std::ios::binary) << paste;
    ASSERT_TRUE(tmux.paste_file(transcript + ".paste"));
    const std::string last = "= " + std::to_string(expected.size() / 4 - 1);
    ASSERT_TRUE(tmux.wait_for_text(last, 60000)) << tmux.capture();
    ASSERT_TRUE(tmux.keys("C-c"));
    EXPECT_EQ(tmux.wait_exit(), 0);
    std::ifstream in(transcript);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        line.erase(line.find_last_not_of(' ') + 1);
        lines.push_back(line);
    }
    std::filesystem::remove(transcript);
    std::filesystem::remove(transcript + ".paste");
    ASSERT_GE(lines.size(), expected.size());
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), lines.begin()))
        << "first lines: " << lines[0] << " / " << lines[1];
}

// A game waiting at its prompt, its cursor blinking: the terminal is sent nothing at all (the
// terminal blinks the cursor itself), until a key changes the page.
TEST(TerminalIdleE2E, AnUnchangedPageWritesNothing) {
    PlainProcess game;
    ASSERT_TRUE(game.start({kKeldora}, PlainProcess::Kind::Pty, {"TERM=xterm-256color"}));
    ASSERT_TRUE(game.read_until([](const std::string& o) { return o.find("Rules") != o.npos; },
                                scaled_ms(10000)));
    game.read_until([](const std::string&) { return false; }, 300);  // the prompt's last paint
    const size_t before = game.output().size();
    game.read_until([](const std::string&) { return false; }, 2000);
    EXPECT_EQ(game.output().size(), before)
        << "bytes written in 2 s of waiting: " << game.output().substr(before);
    ASSERT_TRUE(game.write("y"));
    EXPECT_TRUE(
        game.read_until([&](const std::string& o) { return o.size() > before; }, scaled_ms(5000)));
    ASSERT_TRUE(game.write("\x03"));
    EXPECT_EQ(game.wait_exit(scaled_ms(5000)), 0);
}

}  // namespace
