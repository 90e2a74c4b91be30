// Checks a plain transcript of KELDORA line by line against the game's rules: the texts, the
// guess numbers, the hints, every score against the secrets still possible, the end of each
// game and the goodbye.
#pragma once

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/keldora_rules.h"

struct TranscriptVerdict {
    std::string fault;  // empty when every line follows the rules
    // Hints are summed over the whole session, since they belong to no finished game. A game adds
    // one entry to secrets together with its won or lost count, so secrets.size() equals won +
    // lost.
    int won = 0, lost = 0, hints = 0;
    std::vector<int> secrets;  // of the finished games, in order
};

// Blank lines are kept, because the checker matches them too. A final newline adds no extra line:
// "a\n" gives one line and "a\n\nb" gives three.
inline std::vector<std::string> transcript_lines(std::string text) {
    std::vector<std::string> lines;
    std::string line;
    for (char c : text) {
        if (c == '\r') continue;  // a pty's line ends
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    // Text cut off before its newline still counts as a line.
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// A single forward pass: at_ marks the next unread line, and expect() and prompt() move it on only
// when that line matches. The false they return on a mismatch is passed up through game() to
// run(), which stops there.
class KeldoraTranscriptCheck {
  public:
    explicit KeldoraTranscriptCheck(std::vector<std::string> lines) : lines_(std::move(lines)) {}

    // Call it once per object, as at_ is not reset. When it stops early, the verdict keeps the
    // games and hints counted so far.
    TranscriptVerdict run() {
        if (!expect("Welcome to  *** KELDORA ***") || !expect("")) return verdict_;
        std::string reply;
        if (!prompt("Rules (Y/N)?", &reply) || !expect("")) return verdict_;
        if (yes(reply)) {
            for (const char* line : kRules) {
                if (!expect(line)) return verdict_;
            }
            if (!expect("") || !expect("Here we go...")) return verdict_;
        }
        // Each round is one game and its replay question. A yes goes straight to "Here we go...",
        // so the rules are matched only before the first game.
        for (;;) {
            if (!game()) return verdict_;
            if (!prompt("Play again (Y/N)?", &reply)) return verdict_;
            if (!yes(reply)) break;
            if (!expect("") || !expect("Here we go...")) return verdict_;
        }
        if (!expect("") || !expect("Bye!") || !expect("Press any key to continue")) return verdict_;
        if (at_ < lines_.size()) fail("lines after the end prompt");
        return verdict_;
    }

  private:
    static constexpr const char* kRules[] = {
        "I'll think of a three-digit number (like 532) and you have 20 tries to guess it.",
        "After you tell me your guess, I'll print your score for that guess.",
        "",
        "You get 1 point for each digit that's also in my number, and another point for",
        "each correct digit that's also in the correct place.",
        "",
        "If my number is   532",
        "And you guess     421",
        "You got 1 point (for the 2).",
        "",
        "If my number is   689",
        "And you guess     692",
        "You get 3 points (2 because of the 6, and the 9 adds the other point).",
        "",
        "But be careful!  Some scores (like 3 points) can be made in more than one way!!!",
    };

    // Only the first letter counts, so "yes" and "Y" agree while an empty reply declines.
    static bool yes(const std::string& reply) {
        return !reply.empty() && (reply[0] == 'y' || reply[0] == 'Y');
    }

    // Returns false so that callers can fail and leave in one statement. at_ still points at the
    // offending line, which is why the message can quote it.
    bool fail(const std::string& what) {
        std::ostringstream out;
        out << "line " << at_ + 1 << ": " << what << " (the line is \""
            << (at_ < lines_.size() ? lines_[at_] : "<end>") << "\")";
        verdict_.fault = out.str();
        return false;
    }
    bool expect(const std::string& line) {
        if (at_ >= lines_.size() || lines_[at_] != line) return fail("expected \"" + line + "\"");
        ++at_;
        return true;
    }
    // "<question> <reply>", or the question alone for an empty reply.
    bool prompt(const std::string& question, std::string* reply) {
        // The question must start the line. Its closing "?" keeps "Guess #1?" from matching "Guess
        // #12?".
        if (at_ >= lines_.size() || lines_[at_].rfind(question, 0) != 0)
            return fail("expected the prompt \"" + question + "\"");
        const std::string rest = lines_[at_].substr(question.size());
        if (!rest.empty() && rest[0] != ' ') return fail("no space after the prompt");
        *reply = rest.empty() ? rest : rest.substr(1);
        ++at_;
        return true;
    }

    bool game() {
        if (!expect("I've picked my number.")) return false;
        // Starts afresh with all 648 secrets for each game and shrinks with each score.
        std::vector<int> possible = all_possible_secrets();
        // number advances only after a score; the hint branches continue without it, so the same
        // "Guess #n?" is expected again.
        for (int number = 1; number <= 20;) {
            std::string typed;
            if (!expect("") || !prompt("Guess #" + std::to_string(number) + "?", &typed))
                return false;
            const double value = typed.empty() ? 0.0 : std::stod(typed);
            // The range is tested before the fraction is cut off: 123.5 plays as 123, but 999.5
            // gets the hint.
            if (value < 100 || value > 999) {
                if (!expect("Hint: My number has three digits.")) return false;
                ++verdict_.hints;
                continue;
            }
            const int guess = int(value);
            const int a = guess / 100, b = guess / 10 % 10, c = guess % 10;
            if (a == b || b == c || a == c) {
                if (!expect("Hint: In my number, all the digits are different.")) return false;
                ++verdict_.hints;
                continue;
            }
            std::erase_if(possible, [&](int s) { return s != guess && score_of(s, guess) == 6; });
            // Score lines begin with a space, so an empty line here can only belong to a win.
            if (at_ < lines_.size() && lines_[at_].empty()) {  // a win: two blank lines
                if (!expect("") || !expect("") ||
                    !expect("You guessed it in " + std::to_string(number) + " guesses!!!") ||
                    !expect(""))
                    return false;
                // A guess that an earlier score ruled out cannot win: once 421 has scored 1, 421
                // itself is gone, since it would score 6.
                if (std::find(possible.begin(), possible.end(), guess) == possible.end())
                    return fail("a win no earlier score allows");
                verdict_.secrets.push_back(guess);
                ++verdict_.won;
                return true;
            }
            int score = -1;
            std::istringstream(at_ < lines_.size() ? lines_[at_] : "") >> score;
            const std::string word = score == 1 ? " point for this one." : " points for this one.";
            // A score of 6 means all three digits in place, which is a win, so a score line stops
            // at 5.
            if (score < 0 || score > 5 || !expect(" " + std::to_string(score) + word)) return false;
            // Keeps the secrets that would have given this same score: after 421 scores 1, 532
            // stays because they share only the 2, in different places.
            std::erase_if(possible, [&](int s) { return score_of(s, guess) != score; });
            if (possible.empty()) return fail("no secret gives every score so far");
            ++number;
        }
        if (!expect("") || !expect("") || !expect("Sorry, you didn't guess it.")) return false;
        int secret = 0;
        // sscanf reports success once the number is read, whatever follows it, so the line is
        // rebuilt from the number and compared whole.
        if (at_ >= lines_.size() ||
            std::sscanf(lines_[at_].c_str(), "My number was %d.", &secret) != 1 ||
            lines_[at_] != "My number was " + std::to_string(secret) + ".")
            return fail("expected \"My number was N.\"");
        ++at_;
        if (std::find(possible.begin(), possible.end(), secret) == possible.end())
            return fail("the number shown does not give the scores shown");
        verdict_.secrets.push_back(secret);
        ++verdict_.lost;
        return expect("");
    }

    std::vector<std::string> lines_;
    size_t at_ = 0;
    TranscriptVerdict verdict_;
};
