// Checks of a parsed program: types, function arguments, jump targets, loop pairs.
#include "translator/checks.h"

#include <algorithm>
#include <map>
#include <set>

namespace basic {

namespace {

// Gives the expressions of a parsed program their types, reports misuse as diagnostics, and ties
// loops to their ends. check_program runs one Checker: line numbers and DEF FN definitions are
// gathered first, because jumps and calls may point forward; then function bodies and statements
// are typed from the inside out, and loops are paired last. The results stay in the program
// itself, as Expr::type, Statement::id and Statement::match, where write_cpp reads them. An error
// does not stop the walk, so one run can report several.
struct FunctionShape {
    const char* name;
    int min_args, max_args;
    Type result;  // single: the numeric type of the first argument (ABS, INT ...)
    bool string_result;
};

// The numeric type that follows the argument for ABS, INT and friends.
constexpr Type kFollows = Type::long_;

// A name without a row here is reported as an unknown function. A new built-in needs its row, its
// bits in string_arguments if it takes strings, and a branch in the writer's function(), which
// otherwise writes 0 for it.
const FunctionShape kFunctions[] = {
    {"ABS", 1, 1, kFollows, false},      {"SGN", 1, 1, Type::integer, false},
    {"INT", 1, 1, kFollows, false},      {"FIX", 1, 1, kFollows, false},
    {"CINT", 1, 1, Type::integer, false}, {"CLNG", 1, 1, Type::long_, false},
    {"CSNG", 1, 1, Type::single, false}, {"CDBL", 1, 1, Type::double_, false},
    {"SQR", 1, 1, kFollows, false},      {"SIN", 1, 1, kFollows, false},
    {"COS", 1, 1, kFollows, false},      {"TAN", 1, 1, kFollows, false},
    {"ATN", 1, 1, kFollows, false},      {"EXP", 1, 1, kFollows, false},
    {"LOG", 1, 1, kFollows, false},      {"RND", 0, 1, Type::single, false},
    {"LEN", 1, 1, Type::integer, false}, {"ASC", 1, 1, Type::integer, false},
    {"VAL", 1, 1, Type::double_, false}, {"INSTR", 2, 3, Type::integer, false},
    {"PEEK", 1, 1, Type::integer, false}, {"POS", 0, 0, Type::integer, false},
    {"EOF", 1, 1, Type::integer, false}, {"LOF", 1, 1, Type::long_, false},
    {"FRE", 0, 0, Type::single, false},  {"INP", 1, 1, Type::integer, false},
    {"TIMER", 0, 0, Type::single, false}, {"CSRLIN", 0, 0, Type::integer, false},
    {"ERR", 0, 0, Type::integer, false}, {"ERL", 0, 0, Type::single, false},
    {"LEFT$", 2, 2, Type::string, true}, {"RIGHT$", 2, 2, Type::string, true},
    {"MID$", 2, 3, Type::string, true},  {"CHR$", 1, 1, Type::string, true},
    {"STR$", 1, 1, Type::string, true},  {"SPACE$", 1, 1, Type::string, true},
    {"STRING$", 2, 2, Type::string, true}, {"UCASE$", 1, 1, Type::string, true},
    {"LCASE$", 1, 1, Type::string, true}, {"LTRIM$", 1, 1, Type::string, true},
    {"RTRIM$", 1, 1, Type::string, true}, {"INKEY$", 0, 0, Type::string, true},
};

// Which arguments are strings: bit i set for argument i.
int string_arguments(const std::string& name) {
    // These take their string first, so only bit 0 is set: in MID$(A$, 2, 3) the mask 1 asks for a
    // string at argument 0 and numbers at 1 and 2.
    if (name == "LEN" || name == "ASC" || name == "VAL" || name == "UCASE$" ||
        name == "LCASE$" || name == "LTRIM$" || name == "RTRIM$" || name == "LEFT$" ||
        name == "RIGHT$" || name == "MID$") {
        return 1;
    }
    if (name == "INSTR") return 0;  // decided by the argument count
    return 0;
}

// Compares the enumerators' values, so the result types of arithmetic depend on the order in which
// Type declares its numeric kinds.
bool wider(Type a, Type b) { return static_cast<int>(a) > static_cast<int>(b); }
Type numeric_max(Type a, Type b) { return wider(a, b) ? a : b; }

// Holds references to the caller's program and diagnostics, so both must outlive it. The tables it
// fills are for one run.
class Checker {
  public:
    Checker(Program& program, std::vector<Diagnostic>& diagnostics)
        : program_(program), diagnostics_(diagnostics) {}

    void run() {
        for (Line& line : program_.lines) {
            // A line with a negative number is not recorded, so no jump can name it.
            if (line.number >= 0) numbers_.insert(line.number);
        }
        statements_ = all_statements(program_);
        for (Statement* s : statements_) {
            // When a function is defined twice, the later definition replaces the earlier one, and
            // calls anywhere in the program are checked against it.
            if (s->keyword == "DEF FN") functions_[s->text] = s;
        }
        for (Statement* s : statements_) {
            if (s->keyword == "DEF FN") {
                parameters_ = {s->names.begin(), s->names.end()};
                type(*s->exprs[0]);
                parameters_.clear();
                // The function's name decides its result type, and the body only has to agree on
                // string or number; a numeric body of another width is accepted.
                expect(*s->exprs[0], type_of_name(program_, s->text) == Type::string, "the function's");
            }
        }
        for (Statement* s : statements_) statement(*s);
        pair_loops();
    }

  private:
    void error(Position at, const std::string& message) { diagnostics_.push_back({at, message}); }

    // Tells strings from numbers and nothing finer, so any numeric type satisfies a numeric place.
    // It reads e.type, so type() must have run on the expression before.
    void expect(const Expr& e, bool want_string, const char* what) {
        const bool is_string = e.type == Type::string;
        if (is_string != want_string) {
            error(e.at, std::string("type mismatch: ") + what + (want_string ? " string expected" : " number expected"));
        }
    }

    // Types the operands first, stores the result in the node and returns it. The writer later
    // chooses conversions and runtime calls from these stored types.
    Type type(Expr& e) {
        switch (e.kind) {
            case ExprKind::number: e.type = literal_type(e.text); break;
            case ExprKind::string: e.type = Type::string; break;
            case ExprKind::variable: e.type = type_of_name(program_, e.text); break;
            case ExprKind::element:
                if (e.args.size() > 8) error(e.at, "more than 8 subscripts");
                for (auto& a : e.args) {
                    type(*a);
                    expect(*a, false, "subscript:");
                }
                e.type = type_of_name(program_, e.text);
                break;
            case ExprKind::fn_call: {
                // The call's own type comes from its name even when the function is undefined or
                // the count is wrong, so the expression around it can still be checked. The
                // arguments are typed only when the counts agree, since each is compared with the
                // parameter at its place.
                auto found = functions_.find(e.text);
                if (found == functions_.end()) {
                    error(e.at, "undefined function FN" + e.text);
                } else if (found->second->names.size() != e.args.size()) {
                    error(e.at, "FN" + e.text + " takes " + std::to_string(found->second->names.size()) + " arguments");
                } else {
                    for (size_t i = 0; i < e.args.size(); ++i) {
                        type(*e.args[i]);
                        expect(*e.args[i], type_of_name(program_, found->second->names[i]) == Type::string, "argument:");
                    }
                }
                e.type = type_of_name(program_, e.text);
                break;
            }
            case ExprKind::function: function(e); break;
            case ExprKind::unary:
                type(*e.args[0]);
                expect(*e.args[0], false, "operand:");
                // NOT works on 16-bit integers whatever its operand was; the other unary operators
                // keep the operand's type.
                e.type = e.text == "NOT" ? Type::integer : e.args[0]->type;
                break;
            case ExprKind::binary: binary(e); break;
        }
        return e.type;
    }

    // A suffix decides first, then a D exponent, then the number of digits before any E. So 32767
    // is integer, 32768 has five digits but is too large and becomes single, 1234567 is still
    // single, and 12345678 with eight digits is double. The text must not be empty.
    static Type literal_type(const std::string& text) {
        if (text[0] == '&') return Type::integer;
        const char last = text.back();
        if (last == '#') return Type::double_;
        if (last == '%') return Type::integer;
        if (last == '!') return Type::single;
        if (text.find('D') != std::string::npos) return Type::double_;
        size_t digits = 0;
        for (char c : text) {
            if (c == 'E') break;
            if (c >= '0' && c <= '9') ++digits;
        }
        const bool whole = text.find_first_of(".E") == std::string::npos;
        // The digit count is tested before stol runs, so stol gets at most five digits and cannot
        // overflow. A point or an exponent rules out integer: 5. and 5E0 are single.
        if (whole && digits <= 5 && std::stol(text) <= 32767) return Type::integer;
        return digits > 7 ? Type::double_ : Type::single;
    }

    void function(Expr& e) {
        const FunctionShape* shape = nullptr;
        for (const FunctionShape& f : kFunctions) {
            if (e.text == f.name) shape = &f;
        }
        if (!shape) {
            error(e.at, "unknown function " + e.text);
            // With an unknown name or a wrong count the node gets no type here and the arguments
            // are not visited.
            return;
        }
        const int n = static_cast<int>(e.args.size());
        if (n < shape->min_args || n > shape->max_args) {
            error(e.at, std::string(shape->name) + " takes " + std::to_string(shape->min_args) +
                            (shape->max_args != shape->min_args ? " to " + std::to_string(shape->max_args) : "") +
                            " arguments");
            return;
        }
        int strings = string_arguments(e.text);
        // With three arguments the first is the start position, so the strings are arguments 1 and
        // 2: binary 110, or 6. With two they are arguments 0 and 1: binary 011, or 3.
        if (e.text == "INSTR") strings = n == 3 ? 6 : 3;
        for (int i = 0; i < n; ++i) {
            type(*e.args[i]);
            if (e.text == "STRING$" && i == 1) continue;  // a code or a string
            expect(*e.args[i], (strings >> i) & 1, "argument:");
        }
        if (shape->result == kFollows) {
            const Type t = n ? e.args[0]->type : Type::single;
            // ABS, INT and FIX keep the type of their argument, so ABS of an integer is an
            // integer. Functions such as SQR give double for a double and single for anything
            // else: SQR(4) is single although 4 is an integer.
            const bool exact = e.text == "ABS" || e.text == "INT" || e.text == "FIX";
            e.type = exact ? t : (t == Type::double_ ? Type::double_ : Type::single);
        } else {
            e.type = shape->result;
        }
    }

    // Both operands are typed before any test. A relation is an integer, on strings as well as on
    // numbers.
    void binary(Expr& e) {
        const Type a = type(*e.args[0]), b = type(*e.args[1]);
        const std::string& op = e.text;
        const bool relation = op == "=" || op == "<>" || op == "<" || op == ">" || op == "<=" || op == ">=";
        if (a == Type::string || b == Type::string) {
            if (a != b) {
                error(e.at, "type mismatch: '" + op + "' between a string and a number");
            } else if (op != "+" && !relation) {
                error(e.at, "type mismatch: '" + op + "' on strings");
            }
            // The type is set after a mismatch too, so the enclosing expression has something to
            // be checked against.
            e.type = relation ? Type::integer : Type::string;
            return;
        }
        if (relation || op == "AND" || op == "OR" || op == "XOR" || op == "EQV" || op == "IMP" ||
            op == "\\" || op == "MOD") {
            e.type = Type::integer;
        } else if (op == "/" || op == "^") {
            // Division and powers are at least single: 7 / 2 on two integers is single, while a
            // double operand makes the result double. The backslash and MOD above stay integer.
            e.type = numeric_max(numeric_max(a, b), Type::single);
        } else {
            e.type = numeric_max(a, b);
        }
    }

    void target(const Line* line, Position at, int32_t number) {
        (void)line;
        // The interpreters report a missing line only when the jump is made: so does the program.
        if (!numbers_.count(number)) {
            // The third field sets this entry apart from those of error(), which leave it at its
            // default.
            diagnostics_.push_back({at, "undefined line number " + std::to_string(number) +
                                            "; the jump raises error 8 when it is made", true});
        }
    }

    // Types everything the statement holds before testing by keyword, since those tests only read
    // stored types. An entry of exprs may be null where an argument was left out.
    void statement(Statement& s) {
        for (auto& e : s.exprs) {
            if (e) type(*e);
        }
        if (s.file_number) {
            type(*s.file_number);
            expect(*s.file_number, false, "file number:");
        }
        for (auto& item : s.items) {
            if (item.expr) type(*item.expr);
            if (item.kind == PrintItem::tab || item.kind == PrintItem::spc) {
                expect(*item.expr, false, "TAB or SPC:");
            }
        }
        for (int32_t t : s.targets) {
            // ON ERROR GOTO 0 turns the handler off, so its 0 is no line number and is not looked
            // up.
            if (t != 0 || s.keyword != "ON ERROR") target(nullptr, s.at, t);
        }
        const std::string& k = s.keyword;
        if (k == "LET") expect(*s.exprs[1], s.exprs[0]->type == Type::string, "assignment:");
        if (k == "IF" || k == "WHILE" || k == "ON" || k == "COLOR" || k == "LOCATE" || k == "POKE" ||
            k == "WIDTH" || k == "RANDOMIZE" || k == "ERROR") {
            for (auto& e : s.exprs) {
                if (e) expect(*e, false, "condition or argument:");
            }
        }
        if (k == "FOR") {
            for (auto& e : s.exprs) expect(*e, false, "FOR:");
        }
        if (k == "PRINT USING") expect(*s.exprs[0], true, "USING format:");
        if (k == "OPEN") {
            for (auto& e : s.exprs) expect(*e, true, "OPEN:");
        }
        if (k == "SWAP" && (s.exprs[0]->type == Type::string) != (s.exprs[1]->type == Type::string)) {
            error(s.at, "type mismatch: SWAP of a string and a number");
        }
        // Being numeric on both sides is not enough: an integer and a single are refused as well.
        if (k == "SWAP" && s.exprs[0]->type != s.exprs[1]->type) {
            error(s.at, "type mismatch: SWAP of two different types");
        }
    }

    // Each FOR ends at the first NEXT after it that names its variable, or at a bare NEXT of
    // its own nesting depth; each WHILE at its WEND.
    void pair_loops() {
        // FOR and WHILE draw from one counter, so an id belongs to one loop of the program. The
        // writer builds its labels from these ids.
        int32_t id = 0;
        for (size_t i = 0; i < statements_.size(); ++i) {
            Statement& s = *statements_[i];
            if (s.keyword == "FOR") {
                s.id = ++id;
                const std::string& var = s.exprs[0]->text;
                int depth = 0;
                for (size_t j = i + 1; j < statements_.size(); ++j) {
                    Statement& n = *statements_[j];
                    if (n.keyword == "FOR") ++depth;
                    if (n.keyword != "NEXT") continue;
                    if (n.names.empty()) {
                        if (depth == 0) {
                            // Stored one above the position in statements_, which leaves 0 to mean
                            // no match. The writer numbers statements the same way, so the two
                            // values can be compared directly.
                            s.match = static_cast<int32_t>(j) + 1;
                            break;
                        }
                        --depth;
                        continue;
                    }
                    if (std::find(n.names.begin(), n.names.end(), var) != n.names.end()) {
                        s.match = static_cast<int32_t>(j) + 1;
                        break;
                    }
                    // A NEXT for other variables closes one inner loop for each name. The floor at
                    // 0 keeps NEXTs of loops opened before this one from making the depth
                    // negative.
                    depth = std::max(0, depth - static_cast<int>(n.names.size()));
                }
            } else if (s.keyword == "WHILE") {
                s.id = ++id;
                int depth = 0;
                for (size_t j = i + 1; j < statements_.size(); ++j) {
                    Statement& w = *statements_[j];
                    if (w.keyword == "WHILE") ++depth;
                    // The count drops after the comparison, so the WEND of an inner loop only
                    // lowers it, and the WEND met at 0 belongs to this WHILE.
                    if (w.keyword == "WEND" && depth-- == 0) {
                        s.match = static_cast<int32_t>(j) + 1;
                        // The two matches differ in kind: the WHILE holds the position of its
                        // WEND, while the WEND holds the id of its WHILE, from which the writer
                        // forms the labels to jump to.
                        w.match = s.id;
                        break;
                    }
                }
                if (!s.match) error(s.at, "WHILE without WEND");
            }
        }
        // Runs after all the pairs are made, since a WEND gets its match from the WHILE before it.
        for (Statement* s : statements_) {
            if (s->keyword == "WEND" && !s->match) error(s->at, "WEND without WHILE");
        }
    }

    Program& program_;
    std::vector<Diagnostic>& diagnostics_;
    std::set<int32_t> numbers_;
    std::vector<Statement*> statements_;
    std::map<std::string, Statement*> functions_;
    std::set<std::string> parameters_;
};

// Puts a statement before its branches and THEN before ELSE, at any nesting depth.
void collect(Block& block, std::vector<Statement*>& out) {
    for (auto& s : block) {
        out.push_back(s.get());
        collect(s->then_block, out);
        collect(s->else_block, out);
    }
}

}  // namespace

// The pointers stay valid while the program's lines and blocks are left alone. The checker's
// matches and the writer's statement numbers both rest on this order, so they agree only if the
// program does not change between the two.
std::vector<Statement*> all_statements(Program& program) {
    std::vector<Statement*> out;
    for (Line& line : program.lines) collect(line.statements, out);
    return out;
}

// Changes the program as well as the diagnostics, and must run before write_cpp, which relies on
// the types, ids and matches stored here.
void check_program(Program& program, std::vector<Diagnostic>& diagnostics) {
    Checker(program, diagnostics).run();
}

}  // namespace basic
