// The BASIC tokenizer.
#include "translator/lexer.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <vector>

namespace basic {

namespace {

// Longer keywords first where one starts another (GOSUB before GO, INPUT before INP).
const char* const kKeywords[] = {
    "GOSUB", "GOTO", "GO", "RETURN", "RESTORE", "RESUME", "READ", "REM", "RANDOMIZE",
    "RIGHT$", "RND", "RTRIM$", "PRINT", "POKE", "PEEK", "POS", "INPUT", "INKEY$", "INSTR",
    "INT", "INP", "IMP", "IF", "THEN", "ELSE", "END", "ERASE", "ERL", "ERR", "ERROR", "EQV",
    "EXP", "EOF", "FOR", "FN", "FIX", "NEXT", "NOT", "TO", "STEP", "STOP", "STR$", "STRING$",
    "SPACE$", "SPC(", "SQR", "SGN", "SIN", "SWAP", "TAB(", "TAN", "TIMER", "LET", "LEFT$",
    "LEN", "LOG", "LOCATE", "LOF", "LINE", "LCASE$", "LTRIM$", "DIM", "DATA", "DEF", "DEFINT",
    "DEFSNG", "DEFDBL", "DEFSTR", "DEFLNG", "ON", "OPTION", "OPEN", "OR", "OUTPUT", "CLS",
    "CLOSE", "CLEAR", "COLOR", "COS", "CHR$", "CINT", "CLNG", "CSNG", "CDBL", "CSRLIN", "AND",
    "ABS", "ASC", "ATN", "APPEND", "AS", "MID$", "MOD", "VAL", "WIDTH", "WHILE", "WEND",
    "XOR", "BEEP", "KEY", "UCASE$", "USING", "BASE", "SYSTEM", "OFF", "REDIM", "FRE",
    // Known statements this translator does not take: read as keywords so that the message
    // names them.
    "LPRINT", "LLIST", "CALL", "CHAIN", "SHELL", "SCREEN", "SOUND", "PLAY", "CIRCLE", "PSET",
    "PRESET", "DRAW", "PAINT", "TRON", "TROFF", "FIELD", "LSET", "RSET", "KILL",
};

// `word` must already be upper case, since only the text's side is folded. The length test comes
// first, so a word running past the end of `s` is a mismatch and not an out-of-range read.
bool starts_with_nocase(const std::string& s, size_t at, const char* word) {
    const size_t n = std::strlen(word);
    if (at + n > s.size()) return false;
    for (size_t i = 0; i < n; ++i) {
        if (std::toupper(static_cast<unsigned char>(s[at + i])) != word[i]) return false;
    }
    return true;
}

// The keyword that starts at `at`, longest first; null when none.
const char* keyword_at(const std::string& s, size_t at) {
    // Keywords by first letter, so a name's every character costs a handful of compares.
    static const std::array<std::vector<const char*>, 26> by_letter = [] {
        // Built once, on the first call. The index is the first letter minus 'A', so every entry
        // in kKeywords has to begin with a capital letter; anything else would index outside the
        // 26 slots.
        std::array<std::vector<const char*>, 26> table;
        for (const char* k : kKeywords) table[static_cast<size_t>(k[0] - 'A')].push_back(k);
        return table;
    }();
    const int letter = std::toupper(static_cast<unsigned char>(s[at]));
    if (letter < 'A' || letter > 'Z') return nullptr;
    const char* best = nullptr;
    for (const char* k : by_letter[static_cast<size_t>(letter - 'A')]) {
        // Every candidate is tried and the longest kept, so GOTO beats GO and DEFINT beats DEF
        // wherever they stand in the list. What follows the match is not looked at: FORI yields
        // FOR.
        if (starts_with_nocase(s, at, k) && (!best || std::strlen(k) > std::strlen(best))) {
            best = k;
        }
    }
    // DEF followed by a type letter group only when it is DEFINT etc.; FN is taken alone.
    return best;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }
// The cast matters: isalpha is undefined for negative values, which a plain char can hold for
// bytes above 127.
bool is_letter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }

// A number: digits, a point, digits, an E or D exponent, a type suffix.
size_t scan_number(const std::string& s, size_t at) {
    // Spaces are passed over only in the digits before the point, so "10 20" is one number, while
    // "10 PRINT" backs up to just after the 0. A number that starts with its point skips nothing
    // here.
    size_t i = at;
    while (i < s.size() && (is_digit(s[i]) || s[i] == ' ')) ++i;
    // Spaces inside a number were dropped by the interpreters; trailing ones are not ours.
    while (i > at && s[i - 1] == ' ') --i;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && is_digit(s[i])) ++i;
    }
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
        // The exponent is looked at through `j` and taken only when a digit follows the letter and
        // optional sign. In "1ELSE" the E is left alone, the number ends after 1, and ELSE can
        // still be found as a keyword.
        size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        if (j < s.size() && is_digit(s[j])) {
            while (j < s.size() && is_digit(s[j])) ++j;
            i = j;
        }
    }
    if (i < s.size() && (s[i] == '!' || s[i] == '#' || s[i] == '%')) ++i;
    return i;
}

}  // namespace

// Exact and case-sensitive, unlike keyword_at. TAB( and SPC( are listed with their parenthesis, so
// "TAB" by itself gives false.
bool is_keyword(const std::string& word) {
    return std::any_of(std::begin(kKeywords), std::end(kKeywords),
                       [&](const char* k) { return word == k; });
}

std::vector<Token> tokenize(const std::string& s, int32_t first_column) {
    std::vector<Token> tokens;
    size_t i = 0;
    // Columns are offsets into `s` shifted by `first_column`: with 1, the first character is
    // column 1.
    auto add = [&](TokenKind kind, std::string text, size_t at) {
        tokens.push_back({kind, std::move(text), static_cast<int32_t>(at) + first_column});
    };
    // The rest of the statement (DATA: up to a colon outside quotes) or of the line (REM).
    auto rest = [&](bool to_colon) {
        size_t start = i;
        bool quoted = false;
        // Stops on the colon without consuming it, so the main loop emits it as a symbol. For DATA
        // "A:B",2:CLS the colon inside the quotes is kept and the one after 2 ends the text.
        while (i < s.size() && !(to_colon && !quoted && s[i] == ':')) {
            if (s[i] == '"') quoted = !quoted;
            ++i;
        }
        // Added even when nothing is left, so REM and DATA are each followed by one string token.
        // The text is raw, with its leading spaces and quotes.
        add(TokenKind::string, s.substr(start, i - start), start);
    };
    while (i < s.size()) {
        const char c = s[i];
        if (c == ' ' || c == '\t') {
            ++i;
        } else if (c == '"') {
            size_t end = s.find('"', i + 1);
            // An unclosed string runs to the end of the line. The token's text leaves the quotes
            // out, but its column is that of the opening quote.
            const size_t stop = end == std::string::npos ? s.size() : end;
            add(TokenKind::string, s.substr(i + 1, stop - i - 1), i);
            i = end == std::string::npos ? s.size() : end + 1;
        } else if (is_digit(c) || (c == '.' && i + 1 < s.size() && is_digit(s[i + 1]))) {
            const size_t end = scan_number(s, i);
            std::string text;
            for (size_t k = i; k < end; ++k) {
                // Drops the spaces scan_number stepped over and folds the exponent letter: "1 0e2"
                // becomes 10E2.
                if (s[k] != ' ') text += static_cast<char>(std::toupper(static_cast<unsigned char>(s[k])));
            }
            add(TokenKind::number, text, i);
            i = end;
        } else if (c == '&' && i + 1 < s.size() &&
                   (std::toupper(static_cast<unsigned char>(s[i + 1])) == 'H' ||
                    std::toupper(static_cast<unsigned char>(s[i + 1])) == 'O')) {
            size_t end = i + 2;
            while (end < s.size() && std::isxdigit(static_cast<unsigned char>(s[end]))) ++end;
            // The prefix stays in the text, so &hff is passed on as &HFF and the base can still be
            // told from the token.
            std::string text = s.substr(i, end - i);
            for (char& ch : text) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
            add(TokenKind::number, text, i);
            i = end;
        } else if (c == '\'') {
            // An apostrophe gives the same two tokens as a written REM; it is stepped over first
            // so that it stays out of the remark's text.
            add(TokenKind::keyword, "REM", i);
            ++i;
            rest(false);
        } else if (is_letter(c)) {
            // Keywords are tried before names and need no space around them: FORI=1TO10 splits
            // into FOR, I, =, 1, TO, 10. By the same rule TOTAL reads as TO and the name TAL.
            if (const char* k = keyword_at(s, i)) {
                const size_t at = i;
                i += std::strlen(k);
                std::string word = k;
                // Split in two so the parenthesis is a symbol of its own, three columns on.
                // Without the parenthesis directly after it, TAB is not matched here and is read
                // as a name.
                if (word == "TAB(" || word == "SPC(") {
                    add(TokenKind::keyword, word.substr(0, 3), at);
                    add(TokenKind::symbol, "(", at + 3);
                    continue;
                }
                add(TokenKind::keyword, word, at);
                // `i` is already past the keyword, so its text is taken whole before the loop
                // could split it into tokens.
                if (word == "REM") rest(false);
                else if (word == "DATA") rest(true);
                continue;
            }
            // A name: letters and digits (and points), cut where a keyword starts.
            size_t end = i + 1;
            // The keyword test is repeated at each letter after the first, so SCORE becomes SC,
            // OR, E. Digits and points cannot start a keyword and skip the test.
            while (end < s.size() && (is_letter(s[end]) || is_digit(s[end]) || s[end] == '.') &&
                   !(is_letter(s[end]) && keyword_at(s, end))) {
                ++end;
            }
            // The type suffix belongs to the name, so A and A$ are different texts; with the
            // folding below, a$ and A$ are the same.
            if (end < s.size() && std::strchr("$%!#&", s[end])) ++end;
            std::string name = s.substr(i, end - i);
            for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
            add(TokenKind::name, name, i);
            i = end;
        } else {
            static const char* const kTwo[] = {"<>", "><", "<=", "=<", ">=", "=>"};
            bool two = false;
            for (const char* t : kTwo) {
                // At the last character compare sees a one-character piece, which matches no pair,
                // so no bounds check is needed. The two signs must touch: "< =" gives two symbols.
                if (s.compare(i, 2, t) == 0) {
                    std::string op = t;
                    // Both spellings of a comparison leave as one, so later code has only <>, <=
                    // and >= to handle.
                    if (op == "><") op = "<>";
                    if (op == "=<") op = "<=";
                    if (op == "=>") op = ">=";
                    add(TokenKind::symbol, op, i);
                    i += 2;
                    two = true;
                    break;
                }
            }
            if (two) continue;
            // Any character not recognised above becomes a symbol of its own; nothing is rejected
            // here, and the step by one keeps the loop moving.
            add(TokenKind::symbol, std::string(1, c), i);
            ++i;
        }
    }
    // The list is never empty: even a blank line gives this end token, placed one column past the
    // last character.
    add(TokenKind::end, "", s.size());
    return tokens;
}

}  // namespace basic
