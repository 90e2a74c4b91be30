// The BASIC parser: statements and expressions with BASIC's precedence.
#include "translator/parser.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <stdexcept>

#include "translator/lexer.h"

namespace basic {

namespace {

// Turns source text into a Program: parse_program splits it into physical lines, reads the line
// number and hands the rest to a LineParser, which walks the tokens by recursive descent and
// returns the line's statements as a tree. Statement methods are chosen by keyword and call
// expression(), which works through the precedence levels down to primary(). A failure throws
// ParseError, caught per line, so a bad line yields a diagnostic and reading goes on with the
// next. DEFINT and its kin and OPTION BASE write straight into the shared Program during parsing.
// Lines come out sorted, with unique numbers.
ExprPtr node(ExprKind kind, Position at) {
    auto e = std::make_unique<Expr>();
    e->kind = kind;
    e->at = at;
    return e;
}

// Carries a column alone; parse_program, which catches it, adds the physical line.
struct ParseError {
    int32_t column;
    std::string message;
};

// Functions that primary() reads with arguments in parentheses. RND is also in kBareFunctions, and
// FRE and POS may go without. The number of arguments is not checked in this parser.
const char* const kNumericFunctions[] = {
    "ABS", "SGN", "INT", "FIX", "CINT", "CLNG", "CSNG", "CDBL", "SQR", "SIN", "COS", "TAN",
    "ATN", "EXP", "LOG", "RND", "LEN", "ASC", "VAL", "INSTR", "PEEK", "POS", "EOF", "LOF",
    "FRE", "INP",
};
const char* const kStringFunctions[] = {
    "LEFT$", "RIGHT$", "MID$", "CHR$", "STR$", "SPACE$", "STRING$", "UCASE$", "LCASE$",
    "LTRIM$", "RTRIM$",
};
// Functions without arguments.
const char* const kBareFunctions[] = {"TIMER", "INKEY$", "CSRLIN", "ERR", "ERL", "RND"};

// Takes the array by reference so that its length N is known; as a plain pointer the list would
// have no end to search to.
template <size_t N>
bool one_of(const std::string& word, const char* const (&list)[N]) {
    return std::find(std::begin(list), std::end(list), word) != std::end(list);
}

// Parses the tokens of one line and is then dropped. It needs at least one token, and the last
// must be of kind `end`: the loops below stop on it.
class LineParser {
  public:
    LineParser(Program& program, std::vector<Token> tokens, int32_t physical)
        : program_(program), tokens_(std::move(tokens)), physical_(physical) {}

    // Empty statements vanish: "::PRINT 1:" gives a block with one statement, and a line holding
    // just its number gives an empty block.
    Block statements() {
        Block block;
        for (;;) {
            if (accept_symbol(":")) continue;
            if (at_end()) break;
            block.push_back(statement());
            if (at_end()) break;
            // An IF takes its own ELSE in if_statement, so one that turns up here has no IF to
            // belong to and gets a message of its own.
            if (peek().kind == TokenKind::keyword && peek().text == "ELSE") {
                fail("':' or the end of the line before ELSE outside IF");
            }
            expect_symbol(":");
        }
        return block;
    }

  private:
    // Lookahead past the end yields the last token instead of reading outside the vector.
    const Token& peek(size_t ahead = 0) const {
        return tokens_[std::min(pos_ + ahead, tokens_.size() - 1)];
    }
    // Does not step past the last token, so calling it at the end of the line keeps returning
    // `end`. The reference stays valid because tokens_ is not changed after construction.
    const Token& next() {
        const Token& t = peek();
        if (pos_ < tokens_.size() - 1) ++pos_;
        return t;
    }
    bool at_end() const { return peek().kind == TokenKind::end; }
    bool is_symbol(const char* s) const {
        return peek().kind == TokenKind::symbol && peek().text == s;
    }
    bool is_keyword(const char* k) const {
        return peek().kind == TokenKind::keyword && peek().text == k;
    }
    bool accept_symbol(const char* s) {
        if (!is_symbol(s)) return false;
        next();
        return true;
    }
    bool accept_keyword(const char* k) {
        if (!is_keyword(k)) return false;
        next();
        return true;
    }
    // Reports the token not yet consumed, both its column and its text, so call it before next()
    // has passed the offending token. An empty message gives "unexpected X" instead of "expected
    // ..., found X".
    [[noreturn]] void fail(const std::string& message) const {
        const Token& t = peek();
        std::string found = t.kind == TokenKind::end      ? "the end of the line"
                            : t.kind == TokenKind::string ? "a string"
                                                          : "'" + t.text + "'";
        throw ParseError{t.column, message.empty() ? "unexpected " + found
                                                   : "expected " + message + ", found " + found};
    }
    void expect_symbol(const char* s) {
        if (!accept_symbol(s)) fail(std::string("'") + s + "'");
    }
    void expect_keyword(const char* k) {
        if (!accept_keyword(k)) fail(k);
    }
    // Position of the token about to be read; callers take it before next(), or the node would
    // point one token too far.
    Position here() const { return {physical_, peek().column}; }

    // Accepts whole numbers from 0 to 65529. GOTO 1.5 fails on the non-digit and GOTO 70000 on the
    // range; the length test comes before stol so that a long run of digits cannot overflow it.
    int32_t line_number() {
        if (peek().kind != TokenKind::number) fail("a line number");
        const std::string& text = peek().text;
        if (!std::all_of(text.begin(), text.end(), ::isdigit) || text.size() > 5 ||
            std::stol(text) > 65529) {
            fail("a line number");
        }
        return static_cast<int32_t>(std::stol(next().text));
    }

    std::vector<int32_t> line_list() {
        std::vector<int32_t> list{line_number()};
        while (accept_symbol(",")) list.push_back(line_number());
        return list;
    }

    // ---- expressions, lowest precedence first ----
    // Nesting beyond this is refused, so no source can exhaust the stack.
    static constexpr int kMaxNesting = 200;
    // Counts a level on entry and gives it back when the scope is left, by return or by exception.
    struct Nesting {
        LineParser& parser;
        explicit Nesting(LineParser& p) : parser(p) {
            if (++parser.nesting_ > kMaxNesting) parser.fail_nesting();
        }
        ~Nesting() { --parser.nesting_; }
    };
    [[noreturn]] void fail_nesting() {
        nesting_ = 0;
        throw ParseError{peek().column, "expression or IF nested too deeply"};
    }
    // Nesting counts here and again in negation(), so a pair of parentheses costs two levels. With
    // one level for the statement, PRINT can hold 98 pairs around a number (1 + 2 * 99 = 199); the
    // 99th extra pair would make 201 and is refused.
    ExprPtr expression() {
        Nesting guard(*this);
        return binary_level(0);
    }

    static int level_of(const Token& t) {
        if (t.kind == TokenKind::keyword) {
            if (t.text == "IMP") return 1;
            if (t.text == "EQV") return 2;
            if (t.text == "XOR") return 3;
            if (t.text == "OR") return 4;
            if (t.text == "AND") return 5;
            if (t.text == "MOD") return 9;
            return -1;
        }
        if (t.kind != TokenKind::symbol) return -1;
        const std::string& s = t.text;
        if (s == "=" || s == "<>" || s == "<" || s == ">" || s == "<=" || s == ">=") return 7;
        if (s == "+" || s == "-") return 8;
        if (s == "\\") return 10;
        if (s == "*" || s == "/") return 11;
        return -1;
    }

    // Reads operands one level up, then joins them while operators of this level follow. In 1+2*3
    // the level 8 call takes 1, sees +, and its right side collects 2*3 at level 11. Joining onto
    // `left` groups from the left: 8-3-2 is (8-3)-2, which is 3.
    ExprPtr binary_level(int level) {
        if (level == 6) {  // NOT
            // NOT sits between the comparisons and AND: NOT A=B is NOT (A=B), while NOT A AND B is
            // (NOT A) AND B.
            if (is_keyword("NOT")) {
                Position at = here();
                next();
                return unary("NOT", binary_level(6), at);
            }
            return binary_level(7);
        }
        if (level == 12) return negation();
        ExprPtr left = binary_level(level + 1);
        int chain = 0;
        while (level_of(peek()) == level) {
            // A flat chain like 1+1+1 does not recurse here, yet each operator makes the tree one
            // deeper, and releasing nested ExprPtrs does recurse. The 201st operator in a chain is
            // refused.
            if (++chain > kMaxNesting) fail_nesting();
            Position at = here();
            std::string op = next().text;
            ExprPtr right = binary_level(level + 1);
            auto e = node(ExprKind::binary, at);
            e->text = op;
            e->args.push_back(std::move(left));
            e->args.push_back(std::move(right));
            left = std::move(e);
        }
        return left;
    }

    static ExprPtr unary(const char* op, ExprPtr operand, Position at) {
        auto e = node(ExprKind::unary, at);
        e->text = op;
        e->args.push_back(std::move(operand));
        return e;
    }

    // Unary minus binds looser than ^: -2^2 is -4.
    ExprPtr negation() {
        // A run of signs recurses, so it counts toward the nesting limit too. Unary plus leaves no
        // node.
        Nesting guard(*this);
        Position at = here();
        if (accept_symbol("-")) return unary("-", negation(), at);
        if (accept_symbol("+")) return negation();
        return power();
    }

    // Groups from the left: 2^3^2 is (2^3)^2, which is 64.
    ExprPtr power() {
        ExprPtr left = primary();
        int chain = 0;
        while (is_symbol("^")) {
            if (++chain > kMaxNesting) fail_nesting();
            Position at = here();
            next();
            // A sign may follow ^ directly, as in 2^-1. The signed exponent goes through
            // negation(), which takes later powers with it: 2^-3^2 is 2^(-(3^2)).
            ExprPtr right = is_symbol("-") || is_symbol("+") ? negation() : primary();
            auto e = node(ExprKind::binary, at);
            e->text = "^";
            e->args.push_back(std::move(left));
            e->args.push_back(std::move(right));
            left = std::move(e);
        }
        return left;
    }

    // At least one argument is needed: with "()" expression() fails on the closing parenthesis.
    std::vector<ExprPtr> arguments() {
        std::vector<ExprPtr> args;
        expect_symbol("(");
        args.push_back(expression());
        while (accept_symbol(",")) args.push_back(expression());
        expect_symbol(")");
        return args;
    }

    ExprPtr primary() {
        const Token& t = peek();
        Position at = here();
        if (t.kind == TokenKind::number) {
            auto e = node(ExprKind::number, at);
            e->text = next().text;
            return e;
        }
        if (t.kind == TokenKind::string) {
            auto e = node(ExprKind::string, at);
            e->text = next().text;
            return e;
        }
        // Parentheses leave no node behind; the grouping lives on in the shape of the tree.
        if (accept_symbol("(")) {
            ExprPtr inner = expression();
            expect_symbol(")");
            return inner;
        }
        if (t.kind == TokenKind::name) return variable_or_element();
        if (t.kind == TokenKind::keyword) {
            std::string word = t.text;
            // The stored name leaves out FN, as def_statement does, so a call and its definition
            // carry the same text.
            if (word == "FN") {
                next();
                if (peek().kind != TokenKind::name) fail("a function name after FN");
                auto e = node(ExprKind::fn_call, at);
                e->text = next().text;
                if (is_symbol("(")) e->args = arguments();
                return e;
            }
            // RND is in both lists; the token after it decides. RND alone becomes a call with
            // argument_given false, while RND(1) falls through to the functions with arguments.
            if (one_of(word, kBareFunctions) && !(word == "RND" && peek(1).text == "(")) {
                next();
                auto e = node(ExprKind::function, at);
                e->text = word;
                e->argument_given = false;
                return e;
            }
            if (one_of(word, kNumericFunctions) || one_of(word, kStringFunctions)) {
                next();
                auto e = node(ExprKind::function, at);
                e->text = word;
                // The argument is parsed, so its syntax is still checked, and then dropped: FRE(0)
                // and FRE give the same node.
                if (word == "FRE" || word == "POS") {
                    if (is_symbol("(")) e->args = arguments();
                    e->args.clear();
                    return e;
                }
                e->args = arguments();
                return e;
            }
        }
        fail("an expression");
    }

    ExprPtr variable_or_element() {
        Position at = here();
        std::string name = next().text;
        // A name before "(" is taken as an array element whether or not a DIM has been seen; the
        // parser keeps no list of arrays.
        if (is_symbol("(")) {
            auto e = node(ExprKind::element, at);
            e->text = name;
            e->args = arguments();
            return e;
        }
        auto e = node(ExprKind::variable, at);
        e->text = name;
        return e;
    }

    // An assignment target: a variable or an array element.
    ExprPtr target() {
        if (peek().kind != TokenKind::name) fail("a variable");
        return variable_or_element();
    }

    // ---- statements ----
    StatementPtr make(const std::string& keyword, Position at) {
        auto s = std::make_unique<Statement>();
        s->keyword = keyword;
        s->at = at;
        return s;
    }

    // Dispatches on the first token, which is consumed here, so the helpers start just after the
    // keyword. `at` is taken earlier and points at the keyword itself. The nesting guard is needed
    // because IF calls back into statement() through branch().
    StatementPtr statement() {
        Nesting guard(*this);
        Position at = here();
        if (peek().kind == TokenKind::name) return assignment(at);
        if (is_symbol("?")) {
            next();
            return print(at);
        }
        if (peek().kind != TokenKind::keyword) fail("a statement");
        const std::string word = next().text;
        if (word == "LET") return assignment(at);
        if (word == "PRINT") return print(at);
        // The lexer delivers the rest of the statement as a string token; when there is none,
        // `text` is left as it was made.
        if (word == "REM" || word == "DATA") {
            auto s = make(word, at);
            if (peek().kind == TokenKind::string) s->text = next().text;
            return s;
        }
        // TO is a keyword token but SUB arrives as a name, hence the two different tests. Both
        // spellings end up as plain GOTO or GOSUB.
        if (word == "GO") {
            if (accept_keyword("TO")) return jump("GOTO", at);
            if (peek().kind != TokenKind::name || peek().text != "SUB") fail("TO or SUB after GO");
            next();
            return jump("GOSUB", at);
        }
        if (word == "GOTO" || word == "GOSUB") return jump(word, at);
        if (word == "IF") return if_statement(at);
        if (word == "FOR") return for_statement(at);
        if (word == "NEXT") {
            auto s = make(word, at);
            if (peek().kind == TokenKind::name) {
                s->names.push_back(next().text);
                while (accept_symbol(",")) {
                    if (peek().kind != TokenKind::name) fail("a variable");
                    s->names.push_back(next().text);
                }
            }
            return s;
        }
        if (word == "INPUT") return input(at, false);
        if (word == "LINE") {
            expect_keyword("INPUT");
            return input(at, true);
        }
        if (word == "DIM" || word == "REDIM") {
            auto s = make(word, at);
            do {
                ExprPtr t = target();
                // DIM A without bounds parses as a plain variable and is refused here; the message
                // points at the token where "(" was wanted.
                if (t->kind != ExprKind::element) fail("'(' and the bounds of the array");
                s->exprs.push_back(std::move(t));
            } while (accept_symbol(","));
            return s;
        }
        if (word == "END" || word == "STOP" || word == "CLS" || word == "BEEP" ||
            word == "WEND" || word == "SYSTEM" || word == "CLEAR") {
            // SYSTEM is stored as END, so later stages meet one keyword for both. What follows
            // CLEAR is skipped unread up to the next colon.
            auto s = make(word == "SYSTEM" ? "END" : word, at);
            if (word == "CLEAR") while (!at_end() && !is_symbol(":")) next();
            return s;
        }
        if (word == "RETURN") {
            auto s = make(word, at);
            // With no number `targets` stays empty, which tells RETURN from RETURN 100.
            if (peek().kind == TokenKind::number) s->targets.push_back(line_number());
            return s;
        }
        if (word == "ON") return on_statement(at);
        if (word == "READ" || word == "SWAP" || word == "ERASE") {
            auto s = make(word, at);
            // ERASE takes bare array names, whereas READ and SWAP take variables or elements.
            do s->exprs.push_back(word == "ERASE" ? named_array() : target());
            while (accept_symbol(","));
            if (word == "SWAP" && s->exprs.size() != 2) fail("two variables");
            return s;
        }
        if (word == "RESTORE") {
            auto s = make(word, at);
            if (peek().kind == TokenKind::number) s->targets.push_back(line_number());
            return s;
        }
        if (word == "RANDOMIZE" || word == "WHILE" || word == "WIDTH") {
            auto s = make(word, at);
            // RANDOMIZE may stand alone and then has no expression; WHILE and WIDTH must have one.
            if (!at_end() && !is_symbol(":")) s->exprs.push_back(expression());
            else if (word != "RANDOMIZE") fail("an expression");
            return s;
        }
        if (word == "COLOR" || word == "LOCATE" || word == "POKE") return argument_list(word, at);
        if (word == "KEY") {
            auto s = make("KEY", at);
            if (accept_keyword("OFF")) s->text = "OFF";
            else if (accept_keyword("ON")) s->text = "ON";
            else fail("ON or OFF");
            return s;
        }
        if (word == "DEF") return def_statement(at);
        // Matches the six-letter type words, such as DEFINT; plain DEF was handled on the line
        // before.
        if (word.rfind("DEF", 0) == 0 && word.size() == 6) return def_type(word, at);
        if (word == "OPTION") {
            expect_keyword("BASE");
            auto s = make("OPTION BASE", at);
            if (peek().text != "0" && peek().text != "1") fail("0 or 1");
            // Stored in the program while parsing, so it is a property of the whole program; if
            // several appear, the last one parsed counts.
            program_.option_base = next().text == "1" ? 1 : 0;
            return s;
        }
        // Three outcomes: `flag` for RESUME NEXT, a target for RESUME 100, and neither for RESUME
        // or RESUME 0, which are treated alike.
        if (word == "RESUME") {
            auto s = make(word, at);
            if (accept_keyword("NEXT")) s->flag = true;
            else if (peek().kind == TokenKind::number && peek().text != "0") s->targets.push_back(line_number());
            else if (peek().kind == TokenKind::number) next();
            return s;
        }
        if (word == "ERROR") return argument_list(word, at);
        if (word == "OPEN") return open_statement(at);
        if (word == "CLOSE") {
            auto s = make(word, at);
            // CLOSE without numbers leaves `exprs` empty. The # before a number is optional.
            while (!at_end() && !is_symbol(":")) {
                accept_symbol("#");
                s->exprs.push_back(expression());
                if (!accept_symbol(",")) break;
            }
            return s;
        }
        // MID$ as a statement is not supported; the empty message makes fail report the token
        // after it as unexpected.
        if (word == "MID$") fail("");
        throw ParseError{at.column, "unsupported statement " + word};
    }

    // Gives an element node without arguments, meaning the array as a whole.
    ExprPtr named_array() {
        if (peek().kind != TokenKind::name) fail("an array name");
        auto e = node(ExprKind::element, here());
        e->text = next().text;
        return e;
    }

    // exprs holds the target, then the value. The first = is consumed here, so a second one is a
    // comparison: A=B=C stores the result of B=C in A.
    StatementPtr assignment(Position at) {
        auto s = make("LET", at);
        s->exprs.push_back(target());
        expect_symbol("=");
        s->exprs.push_back(expression());
        return s;
    }

    StatementPtr jump(const std::string& word, Position at) {
        auto s = make(word, at);
        s->targets.push_back(line_number());
        return s;
    }

    void file_number(Statement& s) {
        expect_symbol("#");
        s.file_number = expression();
    }

    // Separators are kept as items in written order, so PRINT A; ends with a semicolon item. Two
    // values may also stand side by side with nothing between them.
    StatementPtr print(Position at) {
        auto s = make("PRINT", at);
        if (is_symbol("#")) {
            file_number(*s);
            // The comma after the file number is required and is not recorded as an item.
            expect_symbol(",");
        }
        if (accept_keyword("USING")) {
            // The format becomes exprs[0]; the values to print go into `items` as for plain PRINT.
            s->keyword = "PRINT USING";
            s->exprs.push_back(expression());
            expect_symbol(";");
        }
        // ELSE has to end the list as well, or IF A THEN PRINT ELSE 100 would try to read ELSE as
        // a value.
        while (!at_end() && !is_symbol(":") && !is_keyword("ELSE")) {
            if (accept_symbol(";")) s->items.push_back({PrintItem::semicolon, nullptr});
            else if (accept_symbol(",")) s->items.push_back({PrintItem::comma, nullptr});
            else if (is_keyword("TAB") || is_keyword("SPC")) {
                const PrintItem::Kind kind = next().text == "TAB" ? PrintItem::tab : PrintItem::spc;
                expect_symbol("(");
                ExprPtr e = expression();
                expect_symbol(")");
                s->items.push_back({kind, std::move(e)});
            } else {
                s->items.push_back({PrintItem::value, expression()});
            }
        }
        return s;
    }

    // exprs[0] is the condition. A jump given as a line number goes into `targets`, other
    // statements go into then_block, and one of the two is filled on success.
    StatementPtr if_statement(Position at) {
        auto s = make("IF", at);
        s->exprs.push_back(expression());
        if (accept_keyword("GOTO")) {
            s->targets.push_back(line_number());
        } else {
            expect_keyword("THEN");
            if (peek().kind == TokenKind::number) s->targets.push_back(line_number());
            else s->then_block = branch();
            if (s->targets.empty() && s->then_block.empty()) fail("a line number or a statement after THEN");
        }
        if (accept_keyword("ELSE")) {
            if (peek().kind == TokenKind::number) {
                // A line number after ELSE becomes a GOTO statement in else_block, since `targets`
                // belongs to the THEN side.
                s->else_block.push_back(make("GOTO", here()));
                s->else_block.back()->targets.push_back(line_number());
            } else {
                s->else_block = branch();
                if (s->else_block.empty()) fail("a line number or a statement after ELSE");
            }
        }
        return s;
    }

    // The statements of THEN or ELSE: the rest of the line, up to an ELSE of this IF.
    Block branch() {
        // Stops before ELSE without consuming it, so the innermost open IF takes it: in IF A THEN
        // IF B THEN 10 ELSE 20 the ELSE belongs to B. A colon before ELSE is also accepted after a
        // statement.
        Block block;
        for (;;) {
            if (at_end() || is_keyword("ELSE")) break;
            if (accept_symbol(":")) continue;
            block.push_back(statement());
            if (is_symbol(":")) continue;
            if (!at_end() && !is_keyword("ELSE")) fail("':'");
        }
        return block;
    }

    // exprs holds the variable, start and limit, plus the step if STEP was given, so a size of 3
    // means no step. The loop variable must be a plain name: FOR A(1)= fails at the parenthesis.
    StatementPtr for_statement(Position at) {
        auto s = make("FOR", at);
        if (peek().kind != TokenKind::name) fail("a loop variable");
        auto v = node(ExprKind::variable, here());
        v->text = next().text;
        s->exprs.push_back(std::move(v));
        expect_symbol("=");
        s->exprs.push_back(expression());
        expect_keyword("TO");
        s->exprs.push_back(expression());
        if (accept_keyword("STEP")) s->exprs.push_back(expression());
        return s;
    }

    StatementPtr input(Position at, bool whole_line) {
        auto s = make(whole_line ? "LINE INPUT" : "INPUT", at);
        if (is_symbol("#")) {
            file_number(*s);
            expect_symbol(",");
        } else {
            // `flag` records a semicolon right after INPUT, before the prompt.
            if (accept_symbol(";")) s->flag = true;
            if (peek().kind == TokenKind::string) {
                auto p = node(ExprKind::string, here());
                p->text = next().text;
                // Marks exprs[0] as the prompt; without this text the targets begin at exprs[0].
                s->text = "prompt";
                s->exprs.push_back(std::move(p));
                // A comma after the prompt clears `question`; a semicolon leaves it at its
                // default. One of the two must be there.
                if (accept_symbol(",")) s->question = false;
                else expect_symbol(";");
            }
        }
        do s->exprs.push_back(target());
        while (accept_symbol(","));
        return s;
    }

    StatementPtr on_statement(Position at) {
        if (accept_keyword("ERROR")) {
            auto s = make("ON ERROR", at);
            expect_keyword("GOTO");
            // ON ERROR GOTO 0 stores target 0, so later stages must tell it apart from a jump to a
            // line.
            s->targets.push_back(peek().text == "0" ? (next(), 0) : line_number());
            return s;
        }
        auto s = make("ON", at);
        s->exprs.push_back(expression());
        if (accept_keyword("GOTO")) s->text = "GOTO";
        else if (accept_keyword("GOSUB")) s->text = "GOSUB";
        else if (accept_keyword("GO")) {
            if (accept_keyword("TO")) s->text = "GOTO";
            else fail("GOTO or GOSUB");
        } else fail("GOTO or GOSUB");
        // The targets keep their written order, and `text` says whether they are reached by GOTO
        // or GOSUB.
        s->targets = line_list();
        return s;
    }

    StatementPtr argument_list(const std::string& word, Position at) {
        auto s = make(word, at);
        // Optional arguments may be left out between commas (LOCATE ,5): a null expression.
        for (;;) {
            // For LOCATE ,5 the first pass stores null and takes the comma, the second stores 5,
            // giving {null, 5}. Code that reads these exprs must test for null. A trailing comma
            // adds no entry: LOCATE 5, gives {5}.
            if (is_symbol(",")) s->exprs.push_back(nullptr);
            else if (at_end() || is_symbol(":")) break;
            else s->exprs.push_back(expression());
            if (!accept_symbol(",")) break;
        }
        return s;
    }

    // DEF FNA(X)=X*X gives text "A", names {X} and the body in exprs[0]. Without parentheses
    // `names` stays empty.
    StatementPtr def_statement(Position at) {
        expect_keyword("FN");
        auto s = make("DEF FN", at);
        if (peek().kind != TokenKind::name) fail("a function name");
        s->text = next().text;
        if (accept_symbol("(")) {
            do {
                if (peek().kind != TokenKind::name) fail("a parameter");
                s->names.push_back(next().text);
            } while (accept_symbol(","));
            expect_symbol(")");
        }
        expect_symbol("=");
        s->exprs.push_back(expression());
        return s;
    }

    StatementPtr def_type(const std::string& word, Position at) {
        auto s = make(word, at);
        // The last case covers the remaining six-letter word that starts with DEF.
        Type type = word == "DEFINT"   ? Type::integer
                    : word == "DEFLNG" ? Type::long_
                    : word == "DEFDBL" ? Type::double_
                    : word == "DEFSTR" ? Type::string
                                       : Type::single;
        do {
            if (peek().kind != TokenKind::name || peek().text.size() != 1) fail("a letter");
            char first = next().text[0], last = first;
            if (accept_symbol("-")) {
                if (peek().kind != TokenKind::name || peek().text.size() != 1) fail("a letter");
                last = next().text[0];
            }
            // Letters index the table from A = 0, so DEFINT I-N sets entries 8 to 13. This happens
            // at parse time in source order, a later setting replacing an earlier one; a backward
            // range such as Z-A changes nothing.
            for (char c = first; c <= last; ++c) program_.default_type[c - 'A'] = type;
        } while (accept_symbol(","));
        return s;
    }

    StatementPtr open_statement(Position at) {
        auto s = make("OPEN", at);
        s->exprs.push_back(expression());
        // The two forms fill exprs differently: here it is {mode, name} with text "classic", while
        // the FOR form has the name alone and puts the mode in `text`.
        if (accept_symbol(",")) {  // OPEN mode$, #n, name$
            s->text = "classic";
            accept_symbol("#");
            s->file_number = expression();
            expect_symbol(",");
            s->exprs.push_back(expression());
            return s;
        }
        expect_keyword("FOR");
        if (accept_keyword("INPUT")) s->text = "INPUT";
        else if (accept_keyword("OUTPUT")) s->text = "OUTPUT";
        else if (accept_keyword("APPEND")) s->text = "APPEND";
        else fail("INPUT, OUTPUT or APPEND");
        expect_keyword("AS");
        accept_symbol("#");
        s->file_number = expression();
        return s;
    }

    // Shared by the parsers of all lines; DEFINT and its kin and OPTION BASE write to it.
    Program& program_;
    std::vector<Token> tokens_;
    size_t pos_ = 0;
    // Open Nesting guards, counted over statements, expressions and signs together.
    int nesting_ = 0;
    int32_t physical_;
};

}  // namespace

// A type suffix wins over the letter default: after DEFINT A-C, B is an integer but B$ is a
// string. The name must not be empty, and the letter test expects upper case.
Type type_of_name(const Program& program, const std::string& name) {
    switch (name.back()) {
        case '$': return Type::string;
        case '%': return Type::integer;
        case '&': return Type::long_;
        case '!': return Type::single;
        case '#': return Type::double_;
        default: break;
    }
    const char first = name[0];
    return first >= 'A' && first <= 'Z' ? program.default_type[first - 'A'] : Type::single;
}

Program parse_program(const std::string& file, const std::string& source,
                      std::vector<Diagnostic>& diagnostics) {
    Program program;
    program.file = file;
    std::fill(std::begin(program.default_type), std::end(program.default_type), Type::single);
    // Maps a line number to its index in `lines`, to find repeats.
    std::map<int32_t, size_t> by_number;
    std::vector<Line> lines;
    size_t start = 0;
    int32_t physical = 0;
    while (start < source.size()) {
        size_t end = source.find('\n', start);
        if (end == std::string::npos) end = source.size();
        std::string text = source.substr(start, end - start);
        start = end + 1;
        ++physical;
        while (!text.empty() && (text.back() == '\r' || text.back() == 0x1A)) text.pop_back();
        // Blank lines are skipped after `physical` has been counted, so positions in diagnostics
        // still match the file.
        size_t i = text.find_first_not_of(" \t");
        if (i == std::string::npos) continue;
        Line line;
        line.physical = physical;
        line.source = text;
        size_t digits = i;
        while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits]))) ++digits;
        if (digits == i) {
            diagnostics.push_back({{physical, static_cast<int32_t>(i) + 1}, "expected a line number"});
            continue;
        }
        // The digit count is tested first, so stol gets five digits at most and cannot overflow.
        if (digits - i > 5 || std::stol(text.substr(i, digits - i)) > 65529) {
            diagnostics.push_back({{physical, static_cast<int32_t>(i) + 1},
                                   "expected a line number from 0 to 65529"});
            continue;
        }
        line.number = static_cast<int32_t>(std::stol(text.substr(i, digits - i)));
        try {
            // Columns count from 1 in the whole line, number included: for "  10 PRINT" i is 2 and
            // digits is 4, so the token text starts at column 5.
            LineParser parser(program, tokenize(text.substr(digits), static_cast<int32_t>(digits) + 1),
                              physical);
            line.statements = parser.statements();
        } catch (const ParseError& e) {
            // The line is dropped, but settings it had already written into `program` stay.
            diagnostics.push_back({{physical, e.column}, e.message});
            continue;
        }
        // Comes after parsing, so a later line with a syntax error does not replace a good earlier
        // one. A later line with nothing but the number does replace it, with an empty block.
        auto found = by_number.find(line.number);
        if (found != by_number.end()) {
            diagnostics.push_back({{physical, static_cast<int32_t>(i) + 1},
                                   "line " + std::to_string(line.number) +
                                       " repeated; this later line replaces the earlier one",
                                   true});
            // Takes over the earlier line's slot, so the index in by_number stays right and
            // numbers stay unique.
            lines[found->second] = std::move(line);
        } else {
            by_number[line.number] = lines.size();
            lines.push_back(std::move(line));
        }
    }
    // Sorting has to wait until reading is over, because by_number holds positions in the unsorted
    // vector.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const Line& a, const Line& b) { return a.number < b.number; });
    program.lines = std::move(lines);
    return program;
}

}  // namespace basic
