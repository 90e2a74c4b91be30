// The game's rules as the end-to-end tests play by them: the score, the possible secrets, the
// prompts that wait for a line.
#pragma once

#include <string>
#include <vector>

// A point for each shared digit, another when it stands in the same place.
inline int score_of(int secret, int guess) {
    const int s[3] = {secret / 100, secret / 10 % 10, secret % 10};
    const int g[3] = {guess / 100, guess / 10 % 10, guess % 10};
    int score = 0;
    for (int p = 0; p < 3; ++p) {
        for (int q = 0; q < 3; ++q) {
            if (g[p] == s[q]) score += (p == q) ? 2 : 1;
        }
    }
    return score;
}

// Three different digits, the first not 0.
inline std::vector<int> all_possible_secrets() {
    std::vector<int> secrets;
    for (int n = 100; n <= 999; ++n) {
        const int a = n / 100, b = n / 10 % 10, c = n % 10;
        if (a != b && b != c && a != c) secrets.push_back(n);
    }
    return secrets;
}

// A row (trailing spaces dropped) where the game waits for a line.
inline bool is_prompt(const std::string& row) {
    return row == "Play again (Y/N)?" || row == "Rules (Y/N)?" ||
           (row.rfind("Guess #", 0) == 0 && row.back() == '?' && row.size() <= 10);
}
