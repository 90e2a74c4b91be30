// The plain front-end end to end: KELDORA won, lost and replayed through pipes, the same keys
// as one script through a shell pipe and through a pty with TERM=dumb, each transcript checked
// line by line against the game's rules; bad input and a closed output.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "tests/e2e/keldora_rules.h"
#include "tests/e2e/keldora_transcript.h"
#include "tests/e2e/plain_process.h"
#include "tests/e2e/test_programs.h"
#include "tests/support/process_cpu.h"
#include "tests/support/time_scale.h"

namespace {

// The unfinished line the game waits on: "Rules (Y/N)?", "Guess #n?", "Play again (Y/N)?".
bool waits_at_prompt(const std::string& output, size_t since) {
    if (output.size() <= since || output.back() != '?') return false;
    const size_t start = output.rfind('\n');
    return is_prompt(output.substr(start == std::string::npos ? 0 : start + 1));
}

std::string last_line(const std::string& output) {
    const size_t start = output.rfind('\n');
    return output.substr(start == std::string::npos ? 0 : start + 1);
}

// Plays over pipes as `expect` would: each reply once the game waits at its prompt.
class PipePlayer {
  public:
    bool start(const std::string& program) {
        return process_.start({program, "--plain"}) && wait_for_prompt();
    }
    // Types a line and waits for the next prompt; false when none came.
    bool reply(const std::string& text) {
        script_ += text + "\n";
        const size_t since = process_.output().size();
        return process_.write(text + "\n") &&
               process_.read_until([&](const std::string& o) { return waits_at_prompt(o, since); },
                                   scaled_ms(10000));
    }
    // A reply after which the game asks nothing more.
    bool reply_last(const std::string& text) {
        script_ += text + "\n";
        return process_.write(text + "\n");
    }
    // The last reply's reaction: the lines printed after the reply's own line.
    std::string prompt() const { return last_line(process_.output()); }
    std::vector<std::string> lines() const { return transcript_lines(process_.output()); }
    const std::string& script() const { return script_; }
    PlainProcess& process() { return process_; }

    // A win by keeping only the secrets that give every score seen; the guesses it took.
    int win(int* guesses) {
        std::vector<int> possible = all_possible_secrets();
        for (*guesses = 1; *guesses <= 20; ++*guesses) {
            const int guess = possible.front();
            if (!reply(std::to_string(guess))) return false;
            if (prompt() == "Play again (Y/N)?") return true;
            const std::vector<std::string> l = lines();
            int score = -1;
            std::istringstream(l[l.size() - 3]) >> score;
            std::erase_if(possible, [&](int s) { return score_of(s, guess) != score; });
        }
        return false;
    }

  private:
    bool wait_for_prompt() {
        return process_.read_until([](const std::string& o) { return waits_at_prompt(o, 0); },
                                   scaled_ms(10000));
    }
    PlainProcess process_;
    std::string script_;
};

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class PlainE2E : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("keldora-plain-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string path(const std::string& leaf) const { return (dir_ / leaf).string(); }

    std::filesystem::path dir_;
};

// Won with hints on the way, lost, replayed: the transcript of an `expect`-style session; the
// same keys as one script through `printf ... | keldora --plain` and on a pty with TERM=dumb
// give the same transcript, and every run ends with exit code 0.
TEST_F(PlainE2E, GameWonLostAndReplayedThroughPipesAndAPty) {
    PipePlayer player;
    ASSERT_TRUE(player.start(kKeldoraFixedTimer)) << player.process().output();
    ASSERT_TRUE(player.reply("y"));
    for (const char* hint : {"99", "1000", "100", ""}) ASSERT_TRUE(player.reply(hint));
    int guesses = 0;
    ASSERT_TRUE(player.win(&guesses)) << player.process().output();
    ASSERT_TRUE(player.reply("y"));
    // The next games are lost with one guess twenty times, unless that guess is the secret.
    bool lost = false;
    for (int game = 0; game < 3 && !lost; ++game) {
        for (int i = 0; i < 20 && player.prompt() != "Play again (Y/N)?"; ++i) {
            ASSERT_TRUE(player.reply(game == 0 ? "123" : "456"));
        }
        lost = player.lines()[player.lines().size() - 3].rfind("My number was", 0) == 0;
        if (!lost) {
            ASSERT_TRUE(player.reply("y"));
        }
    }
    ASSERT_TRUE(lost);
    ASSERT_TRUE(player.reply_last("n"));
    ASSERT_TRUE(player.process().read_until(
        [](const std::string& o) { return o.ends_with("Press any key to continue"); },
        scaled_ms(5000)));
    player.process().close_input();  // the end of input ends the program as Ctrl+Break does
    EXPECT_EQ(player.process().wait_exit(scaled_ms(5000)), 0);
    const std::string transcript = player.process().output();

    const TranscriptVerdict verdict = KeldoraTranscriptCheck(transcript_lines(transcript)).run();
    EXPECT_EQ(verdict.fault, "") << transcript;
    EXPECT_GE(verdict.won, 1);
    EXPECT_EQ(verdict.lost, 1);
    EXPECT_EQ(verdict.hints, 4);

    std::ofstream(path("keys.txt"), std::ios::binary) << player.script();
    PlainProcess piped;
    ASSERT_TRUE(
        piped.start({"/bin/sh", "-c",
                     "cat '" + path("keys.txt") + "' | '" + kKeldoraFixedTimer + "' --plain"}));
    EXPECT_EQ(piped.wait_exit(scaled_ms(20000)), 0);
    EXPECT_EQ(piped.output(), transcript) << "a script gives the session's transcript";

    // TERM=dumb on a terminal: the plain front-end without being asked; Ctrl+D ends the input.
    PlainProcess pty;
    ASSERT_TRUE(pty.start({kKeldoraFixedTimer, "--transcript", path("pty.txt")},
                          PlainProcess::Kind::Pty, {"TERM=dumb"}));
    // Typed once the game runs: the terminal's own echo is off by then.
    ASSERT_TRUE(pty.read_until([](const std::string& o) { return o.find("Welcome") != o.npos; },
                               scaled_ms(10000)));
    ASSERT_TRUE(pty.write(player.script() + "\x04"));
    EXPECT_EQ(pty.wait_exit(scaled_ms(20000)), 0);
    EXPECT_EQ(pty.output().find('\x1b'), std::string::npos) << "no escape sequences";
    EXPECT_EQ(transcript_lines(pty.output()), transcript_lines(transcript));
    EXPECT_EQ(read_file(path("pty.txt")), transcript) << "--transcript writes the same text";
}

// Random bytes, invalid UTF-8, NUL and long lines: the game takes what it can and ends with the
// input, exit code 0. (tools/plain_figures.py feeds a 10 MB line.)
TEST_F(PlainE2E, GarbageAndALongLineNeitherCrashNorHang) {
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::string garbage = "n\n";
    garbage += std::string("\xc3(\xff\xfe\xed\xa0\x80\xf4\x90\x80\x80\0\0\x1b[A\r\r\n", 19);
    for (int i = 0; i < 50000; ++i) garbage += static_cast<char>(random());
    garbage += "\n" + std::string(20000, '7') + "\n" + std::string(20000, 'x') + "\nn\n";
    std::ofstream(path("garbage"), std::ios::binary) << garbage;
    PlainProcess run;
    ASSERT_TRUE(
        run.start({"/bin/sh", "-c", "'" + kKeldora + "' --plain < '" + path("garbage") + "'"}));
    EXPECT_EQ(run.wait_exit(scaled_ms(60000)), 0);
    EXPECT_NE(run.output().find("Welcome to  *** KELDORA ***\n"), std::string::npos);
}

// A reader that goes away: the next line the game writes ends it through the shutdown, with
// exit code 0 and no signal.
TEST_F(PlainE2E, AClosedOutputEndsTheProgram) {
    PlainProcess run;
    ASSERT_TRUE(run.start({kKeldora, "--plain"}));
    ASSERT_TRUE(run.read_until([](const std::string& o) { return o.ends_with("Rules (Y/N)?"); },
                               scaled_ms(10000)));
    run.close_output();
    ASSERT_TRUE(run.write("y\n"));
    EXPECT_EQ(run.wait_exit(scaled_ms(5000)), 0);
}

// A script of many keys into a program that INPUTs a text and a number in turn: every key
// arrives, in order, and memory does not grow with the script's length. (tools/plain_figures.py
// sends 100,000 keys and sets the time per key against the terminal front-end's.)
TEST_F(PlainE2E, EveryKeyOfALongScriptArrivesAndMemoryStaysFlat) {
    auto pairs = [](int from, int to) {
        std::string keys;
        for (int i = from; i < to; ++i)
            keys += "t" + std::to_string(i) + "\n" + std::to_string(i) + "\n";
        return keys;
    };
    auto answered = [](int i) {
        return [i](const std::string& o) {
            return o.find("= " + std::to_string(i) + " \n") != o.npos ||
                   o.find("= " + std::to_string(i) + "\n") != o.npos;
        };
    };
    PlainProcess run;
    ASSERT_TRUE(run.start({kInputDemo, "--plain"}));
    ASSERT_TRUE(run.read_until([](const std::string& o) { return o.ends_with("Text?"); },
                               scaled_ms(10000)));
    ASSERT_TRUE(run.write(pairs(0, 200)));
    ASSERT_TRUE(run.read_until(answered(199), scaled_ms(20000))) << run.output();
    const long early_kib = process_memory_kib(run.pid(), "VmHWM:");
    constexpr int kPairs = 4000;  // about 40,000 keys
    std::thread writer([&] { run.write(pairs(200, kPairs)); });
    const bool all = run.read_until(answered(kPairs - 1), scaled_ms(60000));
    writer.join();
    ASSERT_TRUE(all) << run.output().substr(run.output().size() - 500);
    const long late_kib = process_memory_kib(run.pid(), "VmHWM:");
    run.close_input();
    EXPECT_EQ(run.wait_exit(scaled_ms(5000)), 0);
    std::string expected;
    for (int i = 0; i < kPairs; ++i) {
        const std::string n = std::to_string(i);
        expected += "Text? t" + n + "\n[t" + n + "]\nNumber? " + n + "\n= " + n + "\n";
    }
    EXPECT_EQ(run.output(), expected + "Text?\n");
#if !defined(__SANITIZE_THREAD__) && !defined(__SANITIZE_ADDRESS__)
    // A sanitizer's own bookkeeping grows with the work; the runtime's may not.
    EXPECT_LT(late_kib - early_kib, 2048) << early_kib << " KiB, then " << late_kib << " KiB";
#else
    std::printf("peak memory %ld KiB, then %ld KiB\n", early_kib, late_kib);
#endif
}

// The automatic choice without a display, on this machine: pipes or a terminal without cursor
// addressing give plain text, a terminal that terminfo knows gives the terminal front-end.
TEST(FrontendChoiceE2E, PlainUnlessATerminalCanAddressItsCursor) {
    struct Case {
        PlainProcess::Kind kind;
        const char* term;  // "-TERM": unset
        bool terminal;
    } cases[] = {
        {PlainProcess::Kind::Pipes, "TERM=xterm-256color", false},
        {PlainProcess::Kind::Pty, "TERM=dumb", false},
        {PlainProcess::Kind::Pty, "-TERM", false},
        {PlainProcess::Kind::Pty, "TERM=no-such-terminal", false},
        {PlainProcess::Kind::Pty, "TERM=xterm-256color", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind == PlainProcess::Kind::Pty ? "pty " : "pipes ") + c.term);
        PlainProcess run;
        ASSERT_TRUE(run.start({kKeldora}, c.kind, {c.term}));
        ASSERT_TRUE(run.read_until([](const std::string& o) { return o.find("Rules") != o.npos; },
                                   scaled_ms(10000)))
            << run.output();
        EXPECT_EQ(run.output().find("\x1b[?1049h") != std::string::npos, c.terminal);
        if (!c.terminal) {
            EXPECT_TRUE(run.output().starts_with("Welcome to  *** KELDORA ***"));
        }
        if (c.kind == PlainProcess::Kind::Pty) {
            ASSERT_TRUE(run.write("\x03"));  // Ctrl+C: Break in the terminal, SIGINT in plain
        } else {
            run.close_input();
        }
        EXPECT_EQ(run.wait_exit(scaled_ms(5000)), 0);
    }
}

// The error dialog as a line answered from the input (Y, N, an empty line for Yes, anything
// else asked again); critical errors a line on standard error; every way out exit code 0.
TEST(PlainDialogE2E, QuestionsAnsweredFromTheInputAndCriticalErrorsOnStandardError) {
    const std::string question5 = "Error 5 in line 3: Illegal function call. Continue (Y/N)?";
    const std::string question9 = "Error 9 in line 4: Subscript out of range. Continue (Y/N)?";
    struct Case {
        const char* argument;
        const char* keys;
        std::string output;  // standard output, then standard error
    } cases[] = {
        {"continue", "y\nx\n\nY\n",
         "Error demonstration\n" + question5 + " y\n" + question9 + " x\n" + question9 + "\n" +
             "Error 42 in line 5: Unprintable error. Continue (Y/N)? Y\n" +
             "Critical Error #300: Line: 6 (in main module): Memory region out of range\n"},
        {"continue", "n\n", "Error demonstration\n" + question5 + " n\n"},
        {"continue", "", "Error demonstration\n" + question5 + "\n"},  // the input ends: No
        {"critical", "", "Error demonstration\nCritical Error #4: Out of memory\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.argument) + " with " + testing::PrintToString(c.keys));
        PlainProcess run;
        ASSERT_TRUE(run.start({"/bin/sh", "-c",
                               "printf '" + std::string(c.keys) + "' | '" + kErrorDemo +
                                   "' --plain " + c.argument + " 2>&1"}));
        EXPECT_EQ(run.wait_exit(scaled_ms(10000)), 0);
        EXPECT_EQ(run.output(), c.output);
    }
}

}  // namespace
