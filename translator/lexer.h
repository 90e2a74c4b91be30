// Cuts a BASIC line into tokens the way the interpreters of the day did: keywords are found
// wherever they start, even run into names and numbers (FORI=1TO9, 1ANDC1, REMARKABLE).
#pragma once

#include <string>
#include <vector>

namespace basic {

enum class TokenKind { number, string, name, keyword, symbol, end };

struct Token {
    TokenKind kind;
    std::string text;  // keywords and names in upper case; strings without their quotes
    int32_t column;    // from 1
};

// The tokens of one line after its line number. REM, ' and DATA keep the rest of their
// statement as one string token (text as written) right after the keyword.
std::vector<Token> tokenize(const std::string& line, int32_t first_column);

bool is_keyword(const std::string& word);

}  // namespace basic
