// KELDORA played end to end: real X key events into the window, the screen read back from the
// window's pixels.
#include <X11/keysym.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>

#include "tests/e2e/keldora_rules.h"
#include "tests/e2e/keldora_transcript.h"
#include "tests/e2e/screen_driver.h"
#include "tests/support/png_writer.h"
#include "tests/support/window_manager.h"

#include <X11/Xatom.h>

namespace {

constexpr int kWhite = 15, kGreen = 10, kYellow = 14;

// The line the game prints for a score.
std::string score_line(int score) {
    std::string line = " ";
    line += std::to_string(score);
    line += score == 1 ? " point for this one." : " points for this one.";
    return line;
}

// What the game answered to one typed line at a "Guess #n? " prompt.
struct Reaction {
    enum Kind { Score, Hint, Finished } kind = Finished;
    int score = -1;       // Score
    std::string line;     // the score or hint line
    int next_guess = 0;   // number of the next "Guess #" prompt, 0 at "Play again"
    DecodedScreen screen; // the screen once the game waits again
};

class KeldoraGameE2E : public ::testing::Test {
  protected:
    void SetUp() override { KELDORA_E2E_SETUP(driver); }

    void start_game(const std::vector<std::string>& args = {}) {
        ASSERT_TRUE(driver.start(kKeldora, args));
        ASSERT_TRUE(driver.wait_for_text("Rules (Y/N)? ", &screen)) << screen.text();
    }

    // The lowest row that holds anything, and its number.
    static std::pair<int, std::string> last_row(const DecodedScreen& s) {
        for (int row = 24; row >= 1; --row) {
            std::string text = s.trimmed_row(row);
            if (!text.empty()) return {row, text};
        }
        return {0, ""};
    }

    // Types a line at a prompt and waits until the game waits for the next one.
    bool answer_and_wait(const std::string& reply, DecodedScreen* after) {
        const std::string before = driver.screen().text();
        if (!driver.type(reply + "\n")) return false;
        return driver.wait_for(
            [&](const DecodedScreen& s) {
                return s.text() != before && is_prompt(last_row(s).second);
            },
            after);
    }

    std::optional<Reaction> guess(const std::string& typed) {
        Reaction reaction;
        if (!answer_and_wait(typed, &reaction.screen)) {
            ADD_FAILURE() << "no prompt after " << typed << "\n" << reaction.screen.text();
            return std::nullopt;
        }
        auto [row, prompt] = last_row(reaction.screen);
        if (prompt == "Play again (Y/N)?") return reaction;
        reaction.next_guess = std::stoi(prompt.substr(7));
        reaction.line = reaction.screen.trimmed_row(row - 2);
        if (reaction.line.rfind("Hint: ", 0) == 0) {
            reaction.kind = Reaction::Hint;
        } else {
            reaction.kind = Reaction::Score;
            std::istringstream(reaction.line) >> reaction.score;
        }
        return reaction;
    }

    // Colour of the first character of a text on screen.
    static std::pair<int, int> colours_at(const DecodedScreen& s, const std::string& text) {
        TextPosition at = s.find_text(text);
        if (!at.found()) return {-1, -1};
        const DecodedCell& cell = s.cell(at.row, at.column);
        return {cell.fg, cell.bg};
    }

    // Plays one game with a solver that keeps every secret consistent with the scores seen;
    // returns the number of guesses it took (0 when it did not win).
    int play_to_win() {
        std::vector<int> candidates = all_possible_secrets();
        for (int count = 1; count <= 20; ++count) {
            EXPECT_FALSE(candidates.empty()) << "a score contradicted every possible secret";
            if (candidates.empty()) return 0;
            const int guess_value = candidates.front();
            std::optional<Reaction> r = guess(std::to_string(guess_value));
            if (!r) return 0;
            if (r->kind == Reaction::Finished) {
                std::ostringstream won;
                won << "You guessed it in " << count << " guesses!!!";
                EXPECT_TRUE(r->screen.find_text(won.str()).found()) << r->screen.text();
                screen = r->screen;
                return count;
            }
            EXPECT_EQ(r->kind, Reaction::Score) << r->line;
            EXPECT_EQ(r->next_guess, 1 + count);
            std::erase_if(candidates, [&](int c) { return score_of(c, guess_value) != r->score; });
            if (count == 3) save_screenshot();
        }
        return 0;
    }

    void save_screenshot() {
        WindowCapture picture = driver.session.capture(driver.window);
        if (!picture.empty()) {
            write_png(KELDORA_BINARY_DIR "/keldora-game.png", picture.pixels.data(), picture.width,
                      picture.height);
        }
    }

    ScreenDriver driver;
    DecodedScreen screen;
};

// The window a dock matches to the menu entry: its class is the entry's StartupWMClass, its
// icon the entry's picture (the 32-pixel one compared pixel for pixel), its title "Untitled".
TEST_F(KeldoraGameE2E, TheWindowCarriesTheMenuEntrysClassAndIcon) {
    ASSERT_NO_FATAL_FAILURE(start_game());
    XSession& x = driver.session;
    EXPECT_EQ(x.window_property_text(driver.window, "WM_NAME"), "Untitled");
    EXPECT_EQ(x.window_property_text(driver.window, "WM_CLASS"), std::string("keldora\0Keldora\0", 16));
    std::ifstream entry(KELDORA_SOURCE_DIR "/tools/package/keldora.desktop.in");
    std::string line, startup_class;
    while (std::getline(entry, line)) {
        if (line.rfind("StartupWMClass=", 0) == 0) startup_class = line.substr(15);
    }
    EXPECT_EQ(startup_class, "Keldora");

    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    ASSERT_EQ(XGetWindowProperty(x.display(), driver.window,
                                 XInternAtom(x.display(), "_NET_WM_ICON", False), 0, 1 << 20, False,
                                 XA_CARDINAL, &type, &format, &count, &after, &data),
              Success);
    std::vector<uint32_t> words;
    for (unsigned long i = 0; data && i < count; ++i) {
        words.push_back(static_cast<uint32_t>(reinterpret_cast<const long*>(data)[i]));
    }
    if (data) XFree(data);
    std::vector<int> sizes;
    Picture expected;
    ASSERT_TRUE(read_png(KELDORA_SOURCE_DIR "/tools/package/icons/keldora-32.png", &expected));
    for (size_t at = 0; at + 2 <= words.size();) {
        const uint32_t width = words[at], height = words[at + 1];
        ASSERT_LE(at + 2 + size_t(width) * height, words.size());
        sizes.push_back(int(width));
        if (width == 32 && height == 32) {
            EXPECT_TRUE(std::equal(expected.pixels.begin(), expected.pixels.end(),
                                   words.begin() + long(at) + 2))
                << "the 32-pixel icon differs from the menu entry's";
        }
        at += 2 + size_t(width) * height;
    }
    EXPECT_EQ(sizes, (std::vector<int>{16, 32, 48}));
}

TEST_F(KeldoraGameE2E, WelcomeScreenAndTheRulesReply) {
    struct Case {
        const char* reply;
        bool rules;
    };
    const Case cases[] = {{"y", true}, {"Y", true}, {"yes", true},
                          {"n", false}, {"no", false}, {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("reply \"") + c.reply + "\"");
        driver.session.kill_program();
        start_game();
        EXPECT_EQ(screen.trimmed_row(1), "Welcome to  *** KELDORA ***");
        EXPECT_EQ(colours_at(screen, "Welcome"), std::make_pair(kWhite, 0));
        EXPECT_EQ(screen.trimmed_row(2), "");
        EXPECT_EQ(screen.find_text("Rules (Y/N)? ").row, 3);
        EXPECT_EQ(colours_at(screen, "Rules"), std::make_pair(kGreen, 0));

        DecodedScreen after;
        ASSERT_TRUE(answer_and_wait(c.reply, &after)) << after.text();
        if (*c.reply) {
            EXPECT_EQ(after.cell(3, 14).fg, kGreen) << "the reply is echoed in green";
        }
        EXPECT_EQ(after.trimmed_row(4), "");
        TextPosition picked = after.find_text("I've picked my number.");
        ASSERT_TRUE(picked.found()) << after.text();
        EXPECT_EQ(colours_at(after, "I've picked"), std::make_pair(kWhite, 0));
        if (!c.rules) {
            EXPECT_EQ(picked.row, 5);
            EXPECT_FALSE(after.find_text("Here we go...").found());
            continue;
        }
        // The rules scroll the welcome lines away; read them relative to "Here we go...".
        TextPosition go = after.find_text("Here we go...");
        ASSERT_TRUE(go.found()) << after.text();
        EXPECT_EQ(colours_at(after, "Here we go"), std::make_pair(kWhite, 0));
        EXPECT_EQ(picked.row, go.row + 1);
        const std::string careful =
            "But be careful!  Some scores (like 3 points) can be made in more than one way!!!";
        EXPECT_EQ(after.row_text(go.row - 2), careful);
        EXPECT_EQ(colours_at(after, "But be careful"), std::make_pair(kYellow, 0));
        EXPECT_EQ(after.trimmed_row(go.row - 1), "") << "one blank line, from PRINT";
        EXPECT_EQ(after.trimmed_row(go.row - 3), "");
        EXPECT_EQ(after.trimmed_row(go.row - 4),
                  "You get 3 points (2 because of the 6, and the 9 adds the other point).");
        // The 80-column lines owe their line end: no blank line follows them.
        TextPosition full = after.find_text("You get 1 point for each digit");
        ASSERT_TRUE(full.found());
        EXPECT_EQ(after.trimmed_row(full.row + 1),
                  "each correct digit that's also in the correct place.");
        TextPosition think = after.find_text("I'll think of a three-digit number");
        if (think.found()) {
            EXPECT_EQ(after.row_text(think.row),
                      "I'll think of a three-digit number (like 532) and you have 20 tries to guess it.");
            EXPECT_EQ(after.trimmed_row(think.row + 1),
                      "After you tell me your guess, I'll print your score for that guess.");
        }
    }
}

TEST_F(KeldoraGameE2E, HintsCostNoTryAndRefusedKeysNeverShow) {
    start_game();
    ASSERT_TRUE(answer_and_wait("n", &screen));
    struct Case {
        const char* typed;
        const char* hint;
    };
    const Case hints[] = {
        {"99", "Hint: My number has three digits."},
        {"1000", "Hint: My number has three digits."},
        {"abc", "Hint: My number has three digits."}, // every key refused: an empty guess is 0
        {"100", "Hint: In my number, all the digits are different."},
        {"989", "Hint: In my number, all the digits are different."},
    };
    for (const Case& c : hints) {
        std::optional<Reaction> r = guess(c.typed);
        ASSERT_TRUE(r) << c.typed;
        EXPECT_EQ(r->kind, Reaction::Hint) << c.typed;
        EXPECT_EQ(r->line, c.hint) << c.typed;
        EXPECT_EQ(r->next_guess, 1) << c.typed;
        const std::string echoed = std::string(c.typed) == "abc" ? "" : c.typed;
        EXPECT_EQ(r->screen.trimmed_row(last_row(r->screen).first - 3),
                  echoed.empty() ? "Guess #1?" : "Guess #1? " + echoed)
            << "refused keys never appear";
    }
    std::optional<Reaction> accepted = guess("123.5");
    ASSERT_TRUE(accepted);
    ASSERT_NE(accepted->kind, Reaction::Hint) << accepted->line;
    if (accepted->kind == Reaction::Score) {
        EXPECT_EQ(accepted->next_guess, 2);
    }
}

TEST_F(KeldoraGameE2E, LosingRevealsTheNumberAndEveryScoreWasRight) {
    const int guesses[20] = {102, 134, 156, 178, 190, 203, 245, 267, 289, 301,
                             324, 356, 378, 401, 425, 467, 489, 512, 536, 578};
    for (int attempt = 0; attempt < 3; ++attempt) {
        driver.session.kill_program();
        start_game();
        ASSERT_TRUE(answer_and_wait("", &screen));
        std::vector<int> scores;
        bool won = false;
        for (int i = 0; i < 20 && !won; ++i) {
            std::optional<Reaction> r = guess(std::to_string(guesses[i]));
            ASSERT_TRUE(r);
            won = r->kind == Reaction::Finished && r->screen.find_text("You guessed it").found();
            if (r->kind == Reaction::Score) {
                EXPECT_EQ(r->line, score_line(r->score));
                EXPECT_EQ(r->next_guess, i + 2);
                scores.push_back(r->score);
            }
            if (r->kind == Reaction::Finished) screen = r->screen;
        }
        if (won) continue; // one of the fixed guesses was the secret: play again
        TextPosition reveal = screen.find_text("My number was ");
        ASSERT_TRUE(reveal.found()) << screen.text();
        const std::string line = screen.trimmed_row(reveal.row);
        ASSERT_EQ(line.size(), 18u) << line;
        EXPECT_EQ(line.back(), '.');
        const int secret = std::stoi(line.substr(14, 3));
        EXPECT_EQ(screen.trimmed_row(reveal.row - 1), "Sorry, you didn't guess it.");
        EXPECT_EQ(screen.trimmed_row(reveal.row - 2), "");
        EXPECT_EQ(screen.trimmed_row(reveal.row - 3), "");
        EXPECT_EQ(screen.trimmed_row(reveal.row + 1), "");
        EXPECT_EQ(screen.trimmed_row(reveal.row + 2), "Play again (Y/N)?");
        // The last guess's score line (it scored, or the game would have been won).
        EXPECT_NE(score_of(secret, guesses[19]), 6);
        ASSERT_EQ(scores.size(), 19u) << "the 20th score scrolls into the ending";
        for (int i = 0; i < 19; ++i) {
            EXPECT_EQ(scores[static_cast<size_t>(i)], score_of(secret, guesses[i]))
                << "guess " << guesses[i] << " against " << secret;
        }
        EXPECT_TRUE(screen.find_text(score_line(score_of(secret, guesses[19]))).found());
        return;
    }
    FAIL() << "every attempt guessed the secret by chance";
}

// With --transcript: the plain text of the whole session, checked against the game's rules.
TEST_F(KeldoraGameE2E, WinPlayAgainWithoutRulesThenByeAndTheEndPrompt) {
    const std::string transcript = std::filesystem::temp_directory_path() /
                                   ("keldora-window-" + std::to_string(getpid()) + ".txt");
    start_game({"--transcript", transcript});
    ASSERT_TRUE(answer_and_wait("y", &screen));
    ASSERT_GT(play_to_win(), 0) << screen.text();

    // Play again: "Here we go..." and a new number, without the rules.
    DecodedScreen again;
    ASSERT_TRUE(answer_and_wait("Y", &again));
    // The first game may still be on screen above: read the new one upwards from its prompt.
    const auto [prompt_row, prompt] = last_row(again);
    ASSERT_EQ(prompt, "Guess #1?") << again.text();
    EXPECT_EQ(again.trimmed_row(prompt_row - 2), "I've picked my number.");
    EXPECT_EQ(again.trimmed_row(prompt_row - 3), "Here we go...");
    int reply_row = prompt_row - 4;
    while (reply_row > 1 && again.trimmed_row(reply_row).empty()) --reply_row;
    EXPECT_EQ(again.trimmed_row(reply_row), "Play again (Y/N)? Y") << "no rules in between";
    ASSERT_GT(play_to_win(), 0) << screen.text();

    // An empty reply ends the game. (Keys typed ahead of the prompt are discarded; the END
    // tests check that without racing the window.)
    ASSERT_TRUE(driver.type("\n"));
    DecodedScreen end;
    ASSERT_TRUE(driver.wait_for_text("Press any key to continue", &end)) << end.text();
    EXPECT_EQ(end.find_text("Press any key to continue").row, 25);
    EXPECT_EQ(end.find_text("Press any key to continue").column, 1);
    TextPosition bye = end.find_text("Bye!");
    ASSERT_TRUE(bye.found());
    EXPECT_EQ(colours_at(end, "Bye!"), std::make_pair(kWhite, 0));
    EXPECT_EQ(end.trimmed_row(bye.row - 1), "");
    // Another window passed over the game at the prompt: the same final screen comes back.
    pass_window_over(driver.session, driver.window);
    DecodedScreen uncovered;
    EXPECT_TRUE(driver.wait_for([&](const DecodedScreen& s) { return s.text() == end.text(); },
                                &uncovered, 1000))
        << uncovered.text();
    EXPECT_EQ(colours_at(uncovered, "Bye!"), std::make_pair(kWhite, 0));
    EXPECT_EQ(driver.wait_exit(600), XSession::kTimedOut) << "the prompt waits for a key";
    ASSERT_TRUE(driver.type("q"));
    EXPECT_EQ(driver.wait_exit(), 0);
    std::ifstream in(transcript);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    std::filesystem::remove(transcript);
    const TranscriptVerdict verdict = KeldoraTranscriptCheck(transcript_lines(text)).run();
    EXPECT_EQ(verdict.fault, "") << text;
    EXPECT_EQ(verdict.won, 2) << text;
}

TEST_F(KeldoraGameE2E, ClosingTheWindowMidGameEndsWithZero) {
    start_game();
    ASSERT_TRUE(answer_and_wait("n", &screen));
    ASSERT_TRUE(guess("123"));
    ASSERT_TRUE(driver.session.close_window(driver.window));
    EXPECT_EQ(driver.wait_exit(), 0);
}

TEST_F(KeldoraGameE2E, AKeyFloodNeitherCrashesNorUsesATry) {
    start_game();
    ASSERT_TRUE(answer_and_wait("n", &screen));
    std::string flood;
    for (int i = 0; i < 120; ++i) flood += static_cast<char>("qwertyuiopasdfghjkl;',./[]-=`"[i % 29]);
    ASSERT_TRUE(driver.type(flood));
    // The full 15-key buffer drops what does not fit, an Enter too: let the game take the keys
    // it kept before the Enter comes (a sanitized game takes them more slowly).
    std::this_thread::sleep_for(scaled(std::chrono::milliseconds(300)));
    std::optional<Reaction> r = guess("");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->kind, Reaction::Hint);
    EXPECT_EQ(r->next_guess, 1);
    ASSERT_TRUE(driver.session.close_window(driver.window));
    EXPECT_EQ(driver.wait_exit(), 0);
}

}  // namespace
