// What a screen reader reads: the plain front-end on a pty (TERM=dumb) against the terminal
// front-end in tmux, for a whole game with the same keys. At each prompt the terminal's rows,
// from the top down to the prompt, are the transcript's lines up to that prompt, row for row.
#include <gtest/gtest.h>

#include <sstream>

#include "tests/e2e/keldora_rules.h"
#include "tests/e2e/keldora_transcript.h"
#include "tests/e2e/plain_process.h"
#include "tests/e2e/test_programs.h"
#include "tests/e2e/tmux_session.h"
#include "tests/support/time_scale.h"

namespace {

std::vector<std::string> pane_rows(const std::string& pane) {
    std::vector<std::string> rows;
    std::istringstream in(pane);
    for (std::string row; std::getline(in, row);) {
        row.erase(row.find_last_not_of(' ') + 1);
        rows.push_back(row);
    }
    return rows;
}

// The pane's rows down to its lowest row with text.
std::vector<std::string> rows_to_lowest(const std::string& pane) {
    std::vector<std::string> rows = pane_rows(pane);
    while (!rows.empty() && rows.back().empty()) rows.pop_back();
    return rows;
}

// The question of a transcript line that holds a prompt and its answer, else "".
std::string question_of(const std::string& line) {
    for (const char* question : {"Rules (Y/N)?", "Play again (Y/N)?"}) {
        if (line.rfind(question, 0) == 0) return question;
    }
    if (line.rfind("Guess #", 0) == 0) return line.substr(0, line.find('?') + 1);
    return "";
}

TEST(PlainScreenReaderE2E, TranscriptLinesAreTheTerminalsRowsForAWholeGame) {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
    // The terminal front-end, played to a win with the solver; the pane at each prompt.
    TmuxSession tmux;
    ASSERT_TRUE(tmux.start(kKeldoraFixedTimer));
    ASSERT_TRUE(tmux.wait_for_text("Rules (Y/N)?")) << tmux.capture();
    std::vector<std::vector<std::string>> panes = {rows_to_lowest(tmux.capture())};
    std::string script;
    auto reply = [&](const std::string& text) {
        script += text + "\n";
        const std::string before = tmux.capture();
        if (!text.empty()) tmux.type(text);
        tmux.keys("Enter");
        std::string pane;
        const bool prompted = tmux.wait_for([&](const std::string& s) {
            pane = s;
            const std::vector<std::string> rows = rows_to_lowest(s);
            return s != before && !rows.empty() &&
                   (is_prompt(rows.back()) || rows.back() == "Press any key to continue");
        });
        panes.push_back(rows_to_lowest(pane));
        return prompted;
    };
    ASSERT_TRUE(reply("y"));
    ASSERT_TRUE(reply("99"));
    std::vector<int> possible = all_possible_secrets();
    for (int count = 1; count <= 20 && panes.back().back() != "Play again (Y/N)?"; ++count) {
        const int guess = possible.front();
        ASSERT_TRUE(reply(std::to_string(guess)));
        const std::vector<std::string>& rows = panes.back();
        int score = -1;
        if (rows.size() >= 3) std::istringstream(rows[rows.size() - 3]) >> score;
        std::erase_if(possible, [&](int s) { return score_of(s, guess) != score; });
    }
    ASSERT_TRUE(reply("y"));  // a second game, of twenty guesses unless 456 is its secret
    for (int count = 1; count <= 20 && panes.back().back() != "Play again (Y/N)?"; ++count) {
        ASSERT_TRUE(reply("456"));
    }
    ASSERT_TRUE(reply("n"));
    ASSERT_TRUE(tmux.type("q"));
    EXPECT_EQ(tmux.wait_exit(), 0);

    // The plain front-end on a pty, chosen by TERM=dumb, typed the same keys.
    PlainProcess reader;
    ASSERT_TRUE(reader.start({kKeldoraFixedTimer}, PlainProcess::Kind::Pty, {"TERM=dumb"}));
    ASSERT_TRUE(reader.read_until([](const std::string& o) { return o.find("Welcome") != o.npos; },
                                  scaled_ms(10000)));
    ASSERT_TRUE(reader.write(script + "q\x04"));
    EXPECT_EQ(reader.wait_exit(scaled_ms(20000)), 0);
    const std::vector<std::string> lines = transcript_lines(reader.output());
    EXPECT_EQ(KeldoraTranscriptCheck(lines).run().fault, "");

    // Each prompt of the transcript, in order, against the pane shown at it.
    size_t pane = 0;
    for (size_t i = 0; i < lines.size() && pane < panes.size(); ++i) {
        const bool at_end = lines[i] == "Press any key to continue";
        const std::string question = at_end ? lines[i] : question_of(lines[i]);
        if (question.empty()) continue;
        std::vector<std::string> shown(lines.begin(), lines.begin() + long(i) + 1);
        shown.back() = question;
        const std::vector<std::string>& rows = panes[pane++];
        if (at_end) {  // END's prompt is on the last row, below the view
            ASSERT_EQ(rows.size(), 25u);
            EXPECT_EQ(rows[24], question);
            shown.pop_back();
        }
        std::vector<std::string> view(rows.begin(),
                                      rows.begin() + long(std::min<size_t>(rows.size(), 24)));
        while (at_end && !view.empty() && view.back().empty()) view.pop_back();  // the cursor's row
        const std::vector<std::string> tail(shown.end() - long(std::min(shown.size(), view.size())),
                                            shown.end());
        EXPECT_EQ(std::vector<std::string>(view.end() - long(tail.size()), view.end()), tail)
            << "at \"" << question << "\" (prompt " << pane << ")";
    }
    EXPECT_EQ(pane, panes.size()) << "every pane had its prompt in the transcript";
    EXPECT_GT(panes.size(), 25u) << "two games, one of twenty guesses";
}

}  // namespace
