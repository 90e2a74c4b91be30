// The syntax tree of a BASIC program: lines of statements, statements of expressions. Line
// numbers are optional on a line so that programs with labels and structured blocks fit later.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace basic {

enum class Type { integer, long_, single, double_, string };

struct Position {
    int32_t line = 0;    // physical line, from 1
    int32_t column = 0;  // from 1
};

struct Expr;
using ExprPtr = std::unique_ptr<Expr>;

enum class ExprKind {
    number,    // numeric literal: text as written, type from its form
    string,    // string literal
    variable,  // scalar variable
    element,   // array element, or a name with arguments
    function,  // built-in function: name, arguments
    fn_call,   // DEF FN function
    unary,     // op: "-", "+", "NOT"
    binary,    // op: "+", "-", "*", "/", "\\", "MOD", "^", "=", "<>", "<", ">", "<=", ">=",
               //     "AND", "OR", "XOR", "EQV", "IMP"
};

struct Expr {
    ExprKind kind;
    Position at;
    Type type = Type::single;  // set by the checks
    std::string text;          // literal text, variable or function name, operator
    std::vector<ExprPtr> args;
    bool argument_given = true;  // RND without an argument, INSTR's start etc.
};

struct Statement;
using StatementPtr = std::unique_ptr<Statement>;
using Block = std::vector<StatementPtr>;

// One item of PRINT: an expression, TAB(n), SPC(n), or a separator.
struct PrintItem {
    enum Kind { value, tab, spc, comma, semicolon } kind;
    ExprPtr expr;
};

struct Statement {
    std::string keyword;  // PRINT, LET, IF, FOR, ... as the source names it (upper case)
    Position at;
    // Generic operands; their meaning depends on the keyword (see the parser).
    std::vector<ExprPtr> exprs;         // expressions and assignment targets
    std::vector<int32_t> targets;       // line numbers (GOTO, ON, RESTORE, THEN, ELSE, RESUME)
    std::vector<PrintItem> items;       // PRINT items
    Block then_block, else_block;       // IF
    std::string text;                   // REM text, DATA text, FN name, mode words
    std::vector<std::string> names;     // DEF FN parameters, ERASE names, NEXT variables
    ExprPtr file_number;                // PRINT #, INPUT #, CLOSE #n ...
    bool flag = false;                  // INPUT ";" after the prompt, RESUME NEXT, STEP given
    bool question = true;               // INPUT prompt followed by ";" (a "? " is shown)
    int32_t id = 0;                     // loop, return point or statement number for the writer
    int32_t match = 0;                  // FOR: its NEXT's id; WHILE: its WEND's id
};

struct Line {
    int32_t number = -1;  // BASIC line number, -1 when none
    int32_t physical = 0;
    std::string source;   // the line as written, for the comment
    Block statements;
};

struct Program {
    std::string file;
    std::vector<Line> lines;
    Type default_type[26];
    int32_t option_base = 0;
};

}  // namespace basic
