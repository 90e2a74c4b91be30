// The translator's reading of the dialect and its messages: keywords run into names and
// numbers, every error of a file with its place, unsupported statements named, no C++ written
// after an error.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "translator/lexer.h"
#include "translator/translate.h"

namespace {

// Runs small BASIC sources through the lexer and the translator and checks tokens, diagnostics and
// pieces of the C++ produced. tokens_of flattens a line's tokens into one string, so a lexer case
// reads as a pair of lines. The other tests call translate on a whole source and look at ok, cpp
// and the diagnostics, warnings included.
std::string tokens_of(const std::string& line) {
    std::string out;
    for (const basic::Token& t : basic::tokenize(line, 1)) {
        if (t.kind == basic::TokenKind::end) break;
        if (!out.empty()) out += ' ';
        // The quotes tell text taken whole from names: what follows REM, and DATA's items up to a
        // colon outside quotes, each come as one string token.
        out += t.kind == basic::TokenKind::string ? "\"" + t.text + "\"" : t.text;
    }
    return out;
}

TEST(Translator, KeywordsRunIntoNamesAndNumbers) {
    const struct {
        const char* line;
        const char* tokens;
    } cases[] = {
        {"FORI=1TO3STEP-1", "FOR I = 1 TO 3 STEP - 1"},
        {"IF A1ANDC1THEN20", "IF A1 AND C1 THEN 20"},
        {"REMARKABLE PROGRAM", "REM \"ARKABLE PROGRAM\""},
        {"PRINT TAB(5);A$,B%", "PRINT TAB ( 5 ) ; A$ , B%"},
        {"X=1.5E3+.5D-2#", "X = 1.5E3 + .5D-2# "},
        {"GOTO 1 00", "GOTO 100"},
        {"DATA 1, \"A:B\", C : PRINT", "DATA \" 1, \"A:B\", C \" : PRINT"},
        {"A=B><C", "A = B <> C"},
    };
    // The expected text is cut after its last non-space, because one entry ends in a space that
    // tokens_of does not write.
    for (const auto& c : cases) EXPECT_EQ(tokens_of(c.line), std::string(c.tokens).substr(0, std::string(c.tokens).find_last_not_of(' ') + 1)) << c.line;
}

TEST(Translator, EveryErrorIsReportedWithItsPlaceAndNoCppIsWritten) {
    const std::string source =
        "10 PRINT \"OK\"\n"
        "20 FOR = 1 TO 3\n"
        "PRINT \"no number\"\n"
        "30 LPRINT \"X\"\n"
        "40 A$ = 1\n"
        "50 X = LEFT$(1, 2)\n"
        "60 IF X THEN\n"
        "70 Y = (1 + 2\n";
    const basic::Translation t = basic::translate("p.bas", source);
    EXPECT_FALSE(t.ok);
    EXPECT_TRUE(t.cpp.empty());
    std::vector<std::string> messages;
    for (const basic::Diagnostic& d : t.diagnostics) messages.push_back(basic::format_diagnostic("p.bas", d));
    const std::vector<std::string> expected = {
        "p.bas:2:8: error: expected a loop variable, found '='",
        "p.bas:3:1: error: expected a line number",
        "p.bas:4:4: error: unsupported statement LPRINT",
        "p.bas:5:9: error: type mismatch: assignment: string expected",
        "p.bas:6:8: error: type mismatch: assignment: number expected",
        "p.bas:6:14: error: type mismatch: argument: string expected",
        "p.bas:7:13: error: expected a line number or a statement after THEN, found the end of the line",
        "p.bas:8:14: error: expected ')', found the end of the line",
    };
    EXPECT_EQ(messages, expected);
}

TEST(Translator, MendableSourcesTranslateWithWarnings) {
    // Lines out of order are sorted, a repeated line replaces the earlier one, a jump to a
    // missing line raises error 8 when it is made.
    const basic::Translation t =
        basic::translate("p.bas", "20 PRINT 2\n10 PRINT 1\n20 PRINT 3\n30 GOTO 99\n40 RETURN\n");
    ASSERT_TRUE(t.ok);
    ASSERT_EQ(t.diagnostics.size(), 2u);
    EXPECT_TRUE(t.diagnostics[0].warning && t.diagnostics[1].warning);
    EXPECT_LT(t.cpp.find("L10:"), t.cpp.find("L20:"));
    EXPECT_EQ(t.cpp.find("PrintStatement(mark).number_integer(2)"), std::string::npos);
    EXPECT_NE(t.cpp.find("runtime_error(8)"), std::string::npos);
}

TEST(Translator, HostileSourcesNeverCrash) {
    // Deep nesting of brackets, signs and IFs would exhaust the stack of a parser that recursed
    // without a limit. The explicit length keeps the text after the NUL, where a plain literal
    // would end.
    const std::vector<std::string> sources = {
        std::string("10 A=") + std::string(100000, '(') + "1",
        "10 A=" + std::string(300000, '-') + "1",
        std::string("10 PRINT \"A\0B\"\n20 DATA 1,\0\n", 24),
        std::string(5000, '\xff'),
        "10 IF 1 THEN " + [] { std::string s; for (int i = 0; i < 3000; ++i) s += "IF 1 THEN "; return s; }(),
    };
    // Whether a source translates is left open; it is enough that the call returns and that each
    // diagnostic has a place counted from 1.
    for (const std::string& s : sources) {
        const basic::Translation t = basic::translate("p.bas", s);
        for (const basic::Diagnostic& d : t.diagnostics) {
            EXPECT_GE(d.at.line, 1);
            EXPECT_GE(d.at.column, 1);
        }
    }
}

}  // namespace
