// The terminal front-end end to end: the game and the error dialog played in tmux without an
// X display, keys typed with send-keys, the pane read with capture-pane, the terminal's mode
// compared before and after every exit.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "tests/e2e/keldora_rules.h"
#include "tests/e2e/test_programs.h"
#include "tests/e2e/tmux_session.h"
#include "tests/support/pane_decoder.h"

namespace {

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        line.erase(line.find_last_not_of(' ') + 1);
        lines.push_back(line);
    }
    return lines;
}

// The lowest row with text, and its index.
std::pair<int, std::string> last_row(const std::string& text) {
    const std::vector<std::string> lines = lines_of(text);
    for (int i = int(lines.size()) - 1; i >= 0; --i) {
        if (!lines[i].empty()) return {i, lines[i]};
    }
    return {-1, ""};
}

class TerminalE2E : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
    }

    void start_game() {
        ASSERT_TRUE(tmux.start(kKeldora));
        ASSERT_TRUE(tmux.wait_for_text("Rules (Y/N)?")) << tmux.capture();
    }

    // Types a reply and Enter, then waits for the next prompt.
    bool answer(const std::string& reply, std::string* after) {
        const std::string before = tmux.capture();
        if (!reply.empty() && !tmux.type(reply)) return false;
        if (!tmux.keys("Enter")) return false;
        return tmux.wait_for([&](const std::string& s) {
            *after = s;
            return s != before && is_prompt(last_row(s).second);
        });
    }

    // Plays to a win with a solver that keeps every secret consistent with the scores seen.
    int play_to_win() {
        std::vector<int> candidates = all_possible_secrets();
        for (int count = 1; count <= 20 && !candidates.empty(); ++count) {
            const int guess = candidates.front();
            std::string screen;
            if (!answer(std::to_string(guess), &screen)) {
                ADD_FAILURE() << "no prompt after " << guess << "\n" << screen;
                return 0;
            }
            const auto [row, prompt] = last_row(screen);
            if (prompt == "Play again (Y/N)?") {
                EXPECT_NE(screen.find("You guessed it in " + std::to_string(count) + " guesses!!!"),
                          std::string::npos)
                    << screen;
                return count;
            }
            EXPECT_EQ(prompt, "Guess #" + std::to_string(count + 1) + "?") << screen;
            int score = -1;
            std::istringstream(lines_of(screen)[row - 2]) >> score;
            std::erase_if(candidates, [&](int c) { return score_of(c, guess) != score; });
        }
        ADD_FAILURE() << "not won\n" << tmux.capture();
        return 0;
    }

    // Exit code 0, the same terminal mode as before, and nothing left on the normal screen.
    void expect_clean_exit(const char* how) {
        EXPECT_EQ(tmux.wait_exit(), 0) << how << "\n" << tmux.capture();
        EXPECT_FALSE(tmux.stty_before().empty()) << how;
        EXPECT_EQ(tmux.stty_before(), tmux.stty_after()) << how;
        const std::string left = tmux.capture();
        EXPECT_EQ(left.find_first_not_of(" \n"), std::string::npos) << how << ":\n" << left;
    }

    TmuxSession tmux;
};

TEST_F(TerminalE2E, AWonGameTheEndPromptAndExitZero) {
    start_game();
    EXPECT_EQ(lines_of(tmux.capture())[0], "Welcome to  *** KELDORA ***");
    std::string screen;
    ASSERT_TRUE(answer("y", &screen));
    ASSERT_GT(play_to_win(), 0);
    ASSERT_TRUE(tmux.keys("Enter"));
    ASSERT_TRUE(tmux.wait_for_text("Press any key to continue")) << tmux.capture();
    const std::vector<std::string> end = lines_of(tmux.capture());
    ASSERT_EQ(end.size(), 25u);
    EXPECT_EQ(end[24], "Press any key to continue");
    EXPECT_NE(tmux.capture().find("Bye!"), std::string::npos);
    EXPECT_EQ(tmux.wait_exit(500), -1) << "the prompt waits for a key";
    ASSERT_TRUE(tmux.type("q"));
    expect_clean_exit("END's key");
}

// Without a display, in a terminal, tools/play.sh starts the game there; with the build up to
// date it starts at once (the time it took is printed).
TEST_F(TerminalE2E, PlayScriptWithoutADisplayPlaysInTheTerminal) {
    const std::string build_dir = KELDORA_BINARY_DIR;
    const std::string preset = build_dir.substr(build_dir.find_last_of('/') + 1);
    if (build_dir != std::string(KELDORA_SOURCE_DIR) + "/build/" + preset)
        GTEST_SKIP() << build_dir << " is not a preset's build folder";
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(tmux.start("bash " KELDORA_SOURCE_DIR "/tools/play.sh", "", 80, 25,
                           "KELDORA_PRESET=" + preset));
    ASSERT_TRUE(tmux.wait_for_text("Rules (Y/N)?", 60000)) << tmux.capture();
    const auto took = std::chrono::steady_clock::now() - start;
    std::printf("play.sh to the first prompt: %lld ms\n",
                static_cast<long long>(
                    std::chrono::duration_cast<std::chrono::milliseconds>(took).count()));
    EXPECT_EQ(lines_of(tmux.capture())[0], "Welcome to  *** KELDORA ***");
    std::string screen;
    ASSERT_TRUE(answer("n", &screen));
    ASSERT_TRUE(tmux.keys("C-c"));
    // The build may have said what it did on the normal screen; the game leaves nothing there.
    EXPECT_EQ(tmux.wait_exit(), 0) << tmux.capture();
    EXPECT_EQ(tmux.stty_before(), tmux.stty_after());
    EXPECT_EQ(tmux.capture().find("KELDORA"), std::string::npos) << tmux.capture();
}

// Ctrl+C stands for Ctrl+Break at every prompt of the game.
enum class Prompt { Rules, Guess, PlayAgain, End };

class TerminalCtrlCE2E : public TerminalE2E, public ::testing::WithParamInterface<Prompt> {};

TEST_P(TerminalCtrlCE2E, StopsWithZeroAndGivesTheTerminalBack) {
    start_game();
    std::string screen;
    if (GetParam() != Prompt::Rules) {
        ASSERT_TRUE(answer("n", &screen));
    }
    if (GetParam() == Prompt::PlayAgain || GetParam() == Prompt::End) {
        ASSERT_GT(play_to_win(), 0);
    }
    if (GetParam() == Prompt::End) {
        ASSERT_TRUE(tmux.keys("Enter"));
        ASSERT_TRUE(tmux.wait_for_text("Press any key to continue")) << tmux.capture();
    }
    ASSERT_TRUE(tmux.keys("C-c"));
    expect_clean_exit("Ctrl+C");
}

INSTANTIATE_TEST_SUITE_P(EachPrompt, TerminalCtrlCE2E,
                         ::testing::Values(Prompt::Rules, Prompt::Guess, Prompt::PlayAgain,
                                           Prompt::End));

// The palette's exact colours where the terminal has 24 bits, the nearest of 256 or of the 16
// ANSI colours otherwise: the green of "Rules (Y/N)?" (colour 10, 0x55FF55) in each.
TEST_F(TerminalE2E, ColoursFollowWhatTheTerminalOffers) {
    struct Case {
        const char* env;
        const char* green;
    } cases[] = {
        {"COLORTERM=truecolor TERM=xterm", "\x1b[38;2;85;255;85mRules (Y/N)?"},
        {"TERM=xterm-256color", "\x1b[38;5;83mRules (Y/N)?"},
        {"TERM=linux", "\x1b[92mRules (Y/N)?"},
    };
    for (const Case& c : cases) {
        TmuxSession session;
        ASSERT_TRUE(session.start(kKeldora, "", 80, 25, c.env)) << c.env;
        ASSERT_TRUE(session.wait_for_text("Rules (Y/N)?")) << c.env;
        const std::string coloured = session.capture(true);
        EXPECT_NE(coloured.find(c.green), std::string::npos) << c.env << "\n" << coloured;
    }
}

// A terminal smaller than the page shows what fits and says so; back at full size the whole
// page returns, and the game goes on.
TEST_F(TerminalE2E, ResizeMidGameRedraws) {
    start_game();
    std::string screen;
    ASSERT_TRUE(answer("n", &screen));
    ASSERT_TRUE(tmux.resize(60, 20));
    ASSERT_TRUE(tmux.wait_for_text("Terminal too small: the page is 80 x 25")) << tmux.capture();
    EXPECT_EQ(lines_of(tmux.capture())[0], "Welcome to  *** KELDORA ***");
    ASSERT_TRUE(tmux.resize(80, 25));
    ASSERT_TRUE(tmux.wait_for([](const std::string& s) {
        return s.find("Terminal too small") == std::string::npos &&
               s.find("Guess #1?") != std::string::npos;
    })) << tmux.capture();
    ASSERT_TRUE(answer("123", &screen));
    EXPECT_NE(screen.find("Guess #2?"), std::string::npos) << screen;
    ASSERT_TRUE(tmux.keys("C-c"));
    expect_clean_exit("Ctrl+C after a resize");
}

// The other text modes fill a terminal of their size: the corners, the colours and END's
// prompt on the last row, and nothing about a terminal too small.
TEST_F(TerminalE2E, OtherTextModesFillATerminalOfTheirSize) {
    struct Case {
        const char* argument;
        int columns, rows;
    } cases[] = {{"40", 40, 25}, {"43", 80, 43}, {"50", 80, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.columns) + " x " + std::to_string(c.rows));
        TmuxSession session;
        ASSERT_TRUE(session.start(kTextModesDemo, c.argument, c.columns, c.rows,
                                  "COLORTERM=truecolor"));
        ASSERT_TRUE(session.wait_for_text("Press any key to continue")) << session.capture();
        const PaneScreen pane = decode_pane(session.capture(true), c.columns, c.rows);
        const std::string top = pane.trimmed_row(1);
        ASSERT_EQ(top.size(), size_t(c.columns)) << pane.text();
        EXPECT_EQ(top.substr(0, 8), "Top left");
        EXPECT_EQ(top.substr(top.size() - 5), "right");
        for (int column : {1, c.columns}) {
            EXPECT_EQ(pane.cell(1, column).fg, 14) << "column " << column;
            EXPECT_EQ(pane.cell(1, column).bg, 1) << "column " << column;
        }
        const std::string size = std::to_string(c.columns) + " x " + std::to_string(c.rows);
        EXPECT_EQ(pane.trimmed_row(c.rows - 1),
                  "Row " + std::to_string(c.rows - 1) + " of " + size);
        EXPECT_EQ(pane.cell(c.rows - 1, 1).fg, 15);
        EXPECT_EQ(pane.trimmed_row(c.rows), "Press any key to continue");
        EXPECT_EQ(session.capture().find("Terminal too small"), std::string::npos);
        ASSERT_TRUE(session.type("q"));
        EXPECT_EQ(session.wait_exit(), 0);
        EXPECT_EQ(session.stty_before(), session.stty_after());
    }
}

// The Pause key of the Linux console (ESC [ P) pauses a program that prints without pause until
// the next key, which only ends the pause; the key after it reaches the program again.
TEST_F(TerminalE2E, PauseKeyHoldsAPrintingProgramUntilTheNextKey) {
    ASSERT_TRUE(tmux.start(kFinalScreenDemo, "storm"));
    ASSERT_TRUE(tmux.wait_for_text("of the storm")) << tmux.capture();
    ASSERT_TRUE(tmux.bytes({0x1b, '[', 'P'}));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const std::string paused = tmux.capture();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(tmux.capture(), paused) << "the storm goes on while paused";
    ASSERT_TRUE(tmux.type("x"));
    EXPECT_TRUE(tmux.wait_for([&](const std::string& s) { return s != paused; }))
        << "the key after Pause resumes";
    EXPECT_EQ(tmux.capture().find("KELDORA final screen"), std::string::npos)
        << "the key that ended the pause reached the program";
    ASSERT_TRUE(tmux.type("x"));
    ASSERT_TRUE(tmux.wait_for_text("Press any key to continue")) << tmux.capture();
    ASSERT_TRUE(tmux.type("q"));
    expect_clean_exit("END's key after a pause");
}

// SIGTERM and SIGHUP run the shutdown sequence, which gives the terminal back on its way out.
TEST_F(TerminalE2E, TerminationSignalsGiveTheTerminalBack) {
    for (int signal_number : {SIGTERM, SIGHUP}) {
        TmuxSession session;
        ASSERT_TRUE(session.start(kKeldora)) << signal_number;
        ASSERT_TRUE(session.wait_for_text("Rules (Y/N)?")) << session.capture();
        const int pid = session.program_pid();
        ASSERT_GT(pid, 0);
        ASSERT_EQ(kill(pid, signal_number), 0);
        EXPECT_GE(session.wait_exit(), 0) << signal_number;
        EXPECT_EQ(session.stty_before(), session.stty_after()) << signal_number;
        EXPECT_EQ(session.capture().find("KELDORA"), std::string::npos) << session.capture();
    }
}

// A crash, whether the program's own (an invalid access, abort) or a signal sent to it, gives
// the terminal back before the process dies of it.
TEST_F(TerminalE2E, CrashesGiveTheTerminalBack) {
    struct Case {
        const char* name;
        const char* key;  // typed to crash_demo; nullptr: the signal is sent with kill
        int signal_number;
    } cases[] = {
        {"invalid access", "s", SIGSEGV},
        {"abort", "a", SIGABRT},
        {"kill -SEGV", nullptr, SIGSEGV},
        {"kill -BUS", nullptr, SIGBUS},
    };
    for (const Case& c : cases) {
        TmuxSession session;
        ASSERT_TRUE(session.start(kCrashDemo)) << c.name;
        ASSERT_TRUE(session.wait_for_text("Crash demonstration")) << c.name;
        if (c.key) {
            ASSERT_TRUE(session.type(c.key)) << c.name;
        } else {
            const int pid = session.program_pid();
            ASSERT_GT(pid, 0) << c.name;
            ASSERT_EQ(kill(pid, c.signal_number), 0) << c.name;
        }
        EXPECT_EQ(session.wait_exit(), 128 + c.signal_number) << c.name << "\n" << session.capture();
        EXPECT_FALSE(session.stty_before().empty()) << c.name;
        EXPECT_EQ(session.stty_before(), session.stty_after()) << c.name;
        EXPECT_EQ(session.capture().find("Crash demonstration"), std::string::npos)
            << c.name << ": the normal screen is back\n"
            << session.capture();
    }
}

TEST_F(TerminalE2E, FinalScreenOptionPrintsTheLastPageAfterExit) {
    ASSERT_TRUE(tmux.start(kKeldora, "--final-screen"));
    ASSERT_TRUE(tmux.wait_for_text("Rules (Y/N)?")) << tmux.capture();
    std::string screen;
    ASSERT_TRUE(answer("n", &screen));
    ASSERT_TRUE(tmux.keys("C-c"));
    EXPECT_EQ(tmux.wait_exit(), 0);
    EXPECT_EQ(tmux.stty_before(), tmux.stty_after());
    const std::vector<std::string> left = lines_of(tmux.capture());
    ASSERT_GE(left.size(), 5u);
    EXPECT_EQ(left[0], "Welcome to  *** KELDORA ***");
    EXPECT_EQ(left[2], "Rules (Y/N)? n") << tmux.capture();
}

// With --transcript, the answered dialogs are lines of the transcript too.
TEST_F(TerminalE2E, ErrorDialogIsAFramedBoxAnsweredYesThenNo) {
    const std::string transcript = "/tmp/keldora-dialog-" + std::to_string(getpid()) + ".txt";
    ASSERT_TRUE(tmux.start(kErrorDemo, "--transcript " + transcript + " -- continue"));
    ASSERT_TRUE(tmux.wait_for_text("Unhandled Error #5")) << tmux.capture();
    const std::string box = tmux.capture();
    EXPECT_NE(box.find("\xe2\x95\x94"), std::string::npos) << "the frame's corner\n" << box;
    EXPECT_NE(box.find("Illegal function call"), std::string::npos) << box;
    EXPECT_NE(box.find("[Y]es (Enter)   [N]o"), std::string::npos) << box;
    EXPECT_NE(box.find("Error demonstration"), std::string::npos) << "the screen stays behind it";
    // A Yes/No box has no cancel: Escape leaves it open and the program waiting.
    ASSERT_TRUE(tmux.keys("Escape"));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_NE(tmux.capture().find("Unhandled Error #5"), std::string::npos) << tmux.capture();
    EXPECT_EQ(tmux.wait_exit(100), -1) << "Escape ended the program";
    ASSERT_TRUE(tmux.type("y"));
    ASSERT_TRUE(tmux.wait_for([](const std::string& s) {
        return s.find("Unhandled Error #5") == std::string::npos &&
               s.find("Unhandled Error #") != std::string::npos;
    })) << tmux.capture();
    EXPECT_EQ(tmux.wait_exit(300), -1) << "Yes goes on";
    ASSERT_TRUE(tmux.type("n"));
    expect_clean_exit("the dialog's No");
    std::ifstream in(transcript);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    std::remove(transcript.c_str());
    EXPECT_EQ(text,
              "Error demonstration\n"
              "Error 5 in line 3: Illegal function call. Continue (Y/N)? Y\n"
              "Error 9 in line 4: Subscript out of range. Continue (Y/N)? N\n");
}

// The same answers as the window's dialog: Y and Enter go on, the non-continuable and the
// critical boxes take Enter and end the program with exit code 0.
TEST_F(TerminalE2E, DialogAnswersUntilTheNonContinuableErrorAndTheCriticalBox) {
    struct Box {
        const char* caption;
        const char* message;
        const char* key;
    };
    struct Case {
        const char* argument;
        std::vector<Box> boxes;
    } cases[] = {
        {"continue",
         {{"Unhandled Error #5", "Illegal function call", "y"},
          {"Unhandled Error #9", "Subscript out of range", "Enter"},
          {"Unhandled Error #42", "Unprintable error", "y"},
          {"Critical Error #300", "Memory region out of range", "Enter"}}},
        {"critical", {{"Critical Error #4", "Out of memory", "Enter"}}},
    };
    for (const Case& c : cases) {
        TmuxSession session;
        ASSERT_TRUE(session.start(kErrorDemo, c.argument)) << c.argument;
        for (const Box& box : c.boxes) {
            ASSERT_TRUE(session.wait_for_text(box.caption)) << box.caption << "\n"
                                                            << session.capture();
            EXPECT_NE(session.capture().find(box.message), std::string::npos) << box.caption;
            ASSERT_TRUE(session.keys(box.key));
        }
        EXPECT_EQ(session.wait_exit(), 0) << c.argument << "\n" << session.capture();
        EXPECT_EQ(session.stty_before(), session.stty_after()) << c.argument;
    }
}

TEST_F(TerminalE2E, AForcedTerminalWithoutATtyRefusesWithOneLine) {
    const std::string command =
        "env -u DISPLAY " + kKeldora + " --terminal </dev/null 2>&1 >/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char buffer[512] = {};
    const size_t n = std::fread(buffer, 1, sizeof buffer - 1, pipe);
    const int status = pclose(pipe);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const std::string text(buffer, n);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    EXPECT_NE(text.find("not a terminal"), std::string::npos) << text;
}

// Random bytes, broken and overlong sequences, NUL, invalid UTF-8 and a long paste: the game
// neither crashes nor hangs, and every way it ends gives the terminal back.
TEST_F(TerminalE2E, GarbageInputNeverCrashesOrLeavesRawMode) {
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    start_game();
    std::string screen;
    ASSERT_TRUE(answer("n", &screen));
    std::vector<uint8_t> garbage = {0x1b, '[',  '1',  ';',  0x1b, '[',  '9', '9',  '9',  '9',
                                    'z',  0x00, 0xff, 0xc3, 0x28, 0x1b, 'O', 0x1b, 0x1b, 0x1b};
    for (int i = 0; i < 40; ++i) garbage.push_back('9');
    for (int i = 0; i < 3000; ++i) {
        uint8_t b = static_cast<uint8_t>(random());
        if (b == 3) b = 0x1b;  // Ctrl+C would end the test's game early
        garbage.push_back(b);
    }
    ASSERT_TRUE(tmux.bytes(garbage));
    ASSERT_TRUE(tmux.type(std::string(10000, '7')));
    // Still alive and answering, or ended cleanly through a prompt the garbage answered.
    if (tmux.wait_exit(1000) == -1) {
        ASSERT_TRUE(tmux.keys("C-c"));
    }
    EXPECT_EQ(tmux.wait_exit(10000), 0) << tmux.capture();
    EXPECT_EQ(tmux.stty_before(), tmux.stty_after());
}

}  // namespace
