// The C++ writer.
#include "translator/cpp_writer.h"

#include <cfloat>
#include <filesystem>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>

#include "translator/checks.h"
#include "translator/parser.h"

namespace basic {

namespace {

// Generated C++ in which every numeric expression is computed in extended precision.
struct Code {
    std::string text;
    bool extended;  // of type long double (else an int, float or double value)
};

// Names a variable may not have in the generated file: C++ keywords, library names, and names the
// generated code uses itself, such as mark and data. scalar_name adds an underscore to a clash, so
// a single MARK becomes mark_. A new name in the generated routine that a BASIC variable could
// also have belongs here too.
const std::set<std::string> kReserved = {
    "alignas", "alignof", "and", "and_eq", "asm", "auto", "bitand", "bitor", "bool", "break",
    "case", "catch", "char", "class", "compl", "concept", "const", "consteval", "constexpr",
    "constinit", "continue", "co_await", "co_return", "co_yield", "decltype", "default",
    "delete", "do", "double", "else", "enum", "explicit", "export", "extern", "false", "float",
    "for", "friend", "goto", "if", "inline", "int", "long", "mutable", "namespace", "new",
    "noexcept", "not", "not_eq", "nullptr", "operator", "or", "or_eq", "private", "protected",
    "public", "register", "requires", "return", "short", "signed", "sizeof", "static",
    "struct", "switch", "template", "this", "throw", "true", "try", "typedef", "typeid",
    "typename", "union", "unsigned", "using", "virtual", "void", "volatile", "wchar_t",
    "while", "xor", "xor_eq", "mark", "main", "data", "routine", "std", "assert", "errno",
    "stdin", "stdout", "stderr", "NULL", "EOF"};

// Makes a C++ literal from raw bytes, which may be in any code page.
std::string quote(const std::string& bytes) {
    std::string out = "\"";
    for (unsigned char c : bytes) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '?') {
            out += "\\?";  // no trigraph-like sequences in the output
        } else if (c >= 32 && c < 127) {
            out += static_cast<char>(c);
        } else {
            char buf[8];
            // Three octal digits are always written, because an octal escape ends after three.
            // Byte 1 followed by the character 2 gives \0012, which C++ reads as those two bytes;
            // a hexadecimal escape would swallow the 2.
            std::snprintf(buf, sizeof buf, "\\%03o", c);
            out += buf;
        }
    }
    return out + "\"";
}

// A zero byte would end a C string early, so text that holds one must be passed with its length.
bool plain_text(const std::string& s) {
    for (unsigned char c : s) {
        if (c == 0) return false;
    }
    return true;
}

// For strings this is the descriptor itself; the callers add the star, because generated code
// handles strings by pointer.
const char* cpp_type(Type t) {
    switch (t) {
        case Type::integer: return "int16_t";
        case Type::long_: return "int32_t";
        case Type::single: return "float";
        case Type::double_: return "double";
        case Type::string: return "string_desc";
    }
    return "float";
}

// The enumerator's name as the generated code spells it after number_kind:: or element_kind::.
const char* kind_name(Type t) {
    switch (t) {
        case Type::integer: return "integer";
        case Type::long_: return "long_";
        case Type::single: return "single";
        case Type::double_: return "double_";
        case Type::string: return "string";
    }
    return "single";
}

// Turns a checked program into one C++ file whose routine() is the whole BASIC program, with jumps
// as gotos between labels. A label's prefix tells its use: L for a line, S for a statement, R for
// a return point, F and N for the body and the end of a FOR, W and WE for a WHILE and its exit.
// Statement text gathers in body_, while the names, return points, handlers and flags it needs are
// noted in members. assemble() writes the declarations and dispatch tables from those notes, so it
// must come last. An object serves one write().
class Writer {
  public:
    Writer(Program& program, bool with_main) : program_(program), with_main_(with_main) {}

    std::string write() {
        statements_ = all_statements(program_);
        // Numbers statements from 1 in the order pair_loops used, so that a FOR's match can be
        // compared with the index of a NEXT.
        for (size_t i = 0; i < statements_.size(); ++i) index_[statements_[i]] = static_cast<int32_t>(i) + 1;
        for (Statement* s : statements_) {
            // One ON ERROR or RESUME anywhere changes how all statements are closed and labelled,
            // so this must be known before the first is written.
            if (s->keyword == "ON ERROR" || s->keyword == "RESUME") trapped_ = true;
            if (s->keyword == "DEF FN") functions_[s->text] = s;
        }
        for (Line& line : program_.lines) line_numbers_.insert(line.number);
        // Must come before the lines, because a RESTORE is written with an offset into the
        // gathered data.
        gather_data();
        write_lines();
        // Function bodies may name variables that no line uses. They are written before assemble()
        // so that those variables are declared too.
        functions_text_ = functions();
        return assemble();
    }

  private:
    // ---- names ----
    static std::string base_name(const std::string& name) {
        // Drops the type character, turns dots into underscores and lowers the case: Net.Total#
        // gives net_total. type_suffix then puts the type back in a form C++ accepts.
        std::string base;
        for (char c : name) {
            if (c == '$' || c == '%' || c == '!' || c == '#' || c == '&') break;
            base += c == '.' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        return base;
    }
    // A% and A# are different variables in BASIC and become a_int and a_dbl. Single has no suffix,
    // so A and A! share a when A is single by default.
    static const char* type_suffix(Type t) {
        switch (t) {
            case Type::integer: return "_int";
            case Type::long_: return "_lng";
            case Type::double_: return "_dbl";
            case Type::string: return "_str";
            case Type::single: return "";
        }
        return "";
    }
    // Asking for a name also records it, and assemble() declares and creates what was recorded. A
    // variable written into the code without passing through here would have no declaration.
    std::string scalar_name(const std::string& name) {
        const Type t = type_of_name(program_, name);
        std::string n = base_name(name) + type_suffix(t);
        if (kReserved.count(n)) n += "_";
        scalars_[n] = t;
        return n;
    }
    // BASIC lets a variable and an array share a name, so the array gets an ending of its own: A
    // is a and A(1) lives in a_array.
    std::string array_name(const std::string& name) {
        const Type t = type_of_name(program_, name);
        std::string n = base_name(name) + type_suffix(t) + "_array";
        arrays_[n] = t;
        return n;
    }

    // ---- expressions ----
    static Code extended(const Code& c) {
        if (c.extended) return c;
        if (!c.text.empty() && c.text.find_first_not_of("0123456789") == std::string::npos) {
            // 7 becomes 7.0L, which saves a cast in the generated text.
            return {c.text + ".0L", true};  // a whole literal: exact in any type
        }
        return {"static_cast<long double>(" + c.text + ")", true};
    }

    Code literal(const std::string& text, Type type) {
        if (text[0] == '&') {
            const bool hex = text[1] == 'H';
            // The mask keeps 16 bits and the cast gives them a sign: &HFFFF is 65535 here and -1
            // in the program. The digits are read from the third character on, after the two of
            // the prefix.
            const unsigned long v = std::strtoul(text.c_str() + 2, nullptr, hex ? 16 : 8) & 0xFFFF;
            return {"static_cast<int16_t>(" + std::to_string(v) + ")", false};
        }
        std::string t = text;
        if (t.back() == '#' || t.back() == '!' || t.back() == '%') t.pop_back();
        for (char& c : t) {
            // C++ has no D exponent; the type the checker stored keeps the difference between
            // double and single.
            if (c == 'D') c = 'E';
        }
        const long double value = std::strtold(t.c_str(), nullptr);
        if (t.find_first_of(".E") == std::string::npos && value <= 2147483647.0L) {
            // Leading zeros go, because C++ would read 010 as octal 8. A literal of zeros alone
            // becomes a single 0.
            size_t first = t.find_first_not_of('0');
            return {first == std::string::npos ? "0" : t.substr(first), false};
        }
        // Completes forms that BASIC allows into plain C++ ones: .5 becomes 0.5, 5. becomes 5.0,
        // and a whole number too large for an int gets a .0 so that it is a floating literal.
        if (t[0] == '.') t = "0" + t;
        if (t.back() == '.') t += "0";
        if (t.find_first_of(".E") == std::string::npos) t += ".0";
        size_t e = t.find('E');
        if (e != std::string::npos && (e + 1 == t.size() || t[e + 1] == '+' || t[e + 1] == '-') &&
            e + 2 > t.size()) {
            t += "0";
        }
        if (type == Type::single && value <= FLT_MAX) return {t + "f", false};
        if (value > DBL_MAX) return {"1E308L", true};  // raises an overflow when stored
        return {t, false};
    }

    // The length is passed only for text with a zero byte; the shorter call does for the rest.
    std::string string_literal(const std::string& s) {
        if (plain_text(s)) return "string_from_text(" + quote(s) + ")";
        return "string_from_bytes(" + quote(s) + ", " + std::to_string(s.size()) + ")";
    }

    // An int32 argument of the runtime.
    std::string integer(Expr& e) {
        Code c = expr(e);
        // Both integer types already fit an int32, so the conversion call is spent only on single
        // and double values.
        if (e.type == Type::integer || e.type == Type::long_) return c.text;
        return "to_int32(" + c.text + ")";
    }
    // An operand of a logical or integer operator.
    std::string logical(Expr& e) {
        Code c = expr(e);
        // A long goes through to_logical like the floating types, because these operators work on
        // 16 bits.
        if (e.type == Type::integer) return c.text;
        return "to_logical(" + c.text + ")";
    }
    // A value rounded to its type for PRINT, STR$ and stores of functions.
    std::string as_type(Expr& e, Type t) {
        Code c = expr(e);
        // A whole literal used as a single gets its type in the text: 5 becomes 5.0f, with no call
        // at run time. Hexadecimal and octal literals hold a parenthesis, so they take the
        // conversion below.
        if (e.kind == ExprKind::number && !c.extended && t == Type::single &&
            c.text.find_first_of(".Ex(") == std::string::npos) {
            return c.text + ".0f";
        }
        // Variables, elements and function results are held in their own type already. Other
        // expressions are converted even when their BASIC type is t, since their C++ value may
        // carry more precision than that type.
        if (e.type == t && (e.kind == ExprKind::variable || e.kind == ExprKind::element ||
                            e.kind == ExprKind::fn_call)) {
            return c.text;
        }
        // Never ask for a string here: the default would write an int32 conversion. The callers
        // deal with strings first.
        switch (t) {
            case Type::single: return "to_single(" + c.text + ")";
            case Type::double_: return "to_double(" + c.text + ")";
            case Type::integer: return "to_int16(" + c.text + ")";
            case Type::long_:
            default: return "to_int32(" + c.text + ")";
        }
    }
    std::string subscripts(std::vector<ExprPtr>& args) {
        std::string out = "{";
        for (size_t i = 0; i < args.size(); ++i) {
            if (i) out += ", ";
            Code c = expr(*args[i]);
            // DIM puts this list in a long double array, and C++ refuses an int variable in braces
            // there as a narrowing conversion. So I% is written with a cast, while a constant such
            // as 3 may stand as it is.
            out += args[i]->kind == ExprKind::number && !c.extended && c.text.find('<') == std::string::npos
                       ? c.text
                       : extended(c).text;
        }
        return out + "}";
    }
    // An element of a string array is itself a descriptor pointer, while a numeric element is the
    // number. That is why target_pointer takes the address of numeric elements only.
    std::string element_ref(Expr& e) {
        return "array_ref<" + std::string(e.type == Type::string ? "string_desc*" : cpp_type(e.type)) +
               ">(" + array_name(e.text) + ", " + subscripts(e.args) + ")";
    }
    // The address of a target variable or element, as INPUT and READ take it.
    std::string target_pointer(Expr& e) {
        if (e.kind == ExprKind::variable) return variable_name(e.text);
        if (e.type == Type::string) return element_ref(e);
        return "&" + element_ref(e);
    }
    std::string variable_name(const std::string& name) {
        // While a DEF FN body is being written, its parameters hide program variables of the same
        // name. In DEF FNA(X) = X + Y the X becomes p_x and is not recorded as a variable, while Y
        // is the program's own.
        if (parameters_.count(name)) return "p_" + base_name(name) + type_suffix(type_of_name(program_, name));
        return scalar_name(name);
    }

    Code expr(Expr& e) {
        switch (e.kind) {
            case ExprKind::number: return literal(e.text, e.type);
            case ExprKind::string: return {string_literal(e.text), false};
            case ExprKind::variable: {
                std::string n = variable_name(e.text);
                // Numeric parameters are passed by value and string ones by pointer, so neither is
                // dereferenced. Of the program's variables, the numeric ones are pointers that
                // must be.
                if (parameters_.count(e.text)) return {n, false};
                return {e.type == Type::string ? n : "*" + n, false};
            }
            case ExprKind::element: return {element_ref(e), false};
            case ExprKind::fn_call: {
                std::string out = "fn_" + base_name(e.text) + type_suffix(e.type) + "(";
                // Relies on the checks having found the definition and matched the counts, because
                // the parameter names are read by argument position.
                Statement* def = functions_[e.text];
                for (size_t i = 0; i < e.args.size(); ++i) {
                    if (i) out += ", ";
                    const Type t = type_of_name(program_, def->names[i]);
                    // A number is converted to the type of the parameter, not of the argument: a
                    // single passed to a parameter N% goes through to_int16.
                    out += t == Type::string ? expr(*e.args[i]).text : as_type(*e.args[i], t);
                }
                return {out + ")", false};
            }
            case ExprKind::function: return function(e);
            case ExprKind::unary: {
                if (e.text == "NOT") return {"~" + logical(*e.args[0]), false};
                Code c = expr(*e.args[0]);
                // The parentheses keep a minus before a negated value from joining into a C++
                // decrement: -(-5) and not --5.
                return {"-" + parenthesised(c.text), c.extended};
            }
            case ExprKind::binary: return binary(e);
        }
        return {"0", false};
    }

    // Names, numbers and dereferenced names stay bare; text with any other character, a space or a
    // sign included, is wrapped.
    static std::string parenthesised(const std::string& s) {
        bool simple = true;
        for (char c : s) {
            if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '*')) simple = false;
        }
        return simple && !s.empty() && s[0] != '*' ? s : (s[0] == '*' && simple ? s : "(" + s + ")");
    }

    Code binary(Expr& e) {
        Expr& a = *e.args[0];
        Expr& b = *e.args[1];
        const std::string& op = e.text;
        // For each relation, the runtime function that compares strings and the C++ operator that
        // compares numbers.
        static const std::map<std::string, std::pair<const char*, const char*>> kStringRelations = {
            {"=", {"string_equal", "=="}},        {"<>", {"string_not_equal", "!="}},
            {"<", {"string_less", "<"}},          {">", {"string_greater", ">"}},
            {"<=", {"string_less_equal", "<="}}, {">=", {"string_greater_equal", ">="}}};
        auto relation = kStringRelations.find(op);
        // The type of the left operand is enough, since the checks refuse a string beside a
        // number. They also leave only + and the relations for strings, so the lookup has an entry
        // by the time it is used below.
        if (a.type == Type::string) {
            if (op == "+") return {"string_concat(" + expr(a).text + ", " + expr(b).text + ")", false};
            return {std::string(relation->second.first) + "(" + expr(a).text + ", " + expr(b).text + ")", false};
        }
        if (relation != kStringRelations.end()) {
            // condition() looks for this leading truth( to see that a value can be tested as it
            // is.
            return {"truth(" + expr(a).text + " " + relation->second.second + " " + expr(b).text + ")", false};
        }
        if (op == "AND" || op == "OR" || op == "XOR" || op == "EQV" || op == "IMP") {
            // Each result is in parentheses or starts with ~, which binds tighter than the binary
            // operators around it. EQV is the complement of XOR: 5 EQV 3 is ~6, or -7. IMP
            // complements the left side: 5 IMP 3 is ~5 | 3, or -5.
            const std::string x = logical(a), y = logical(b);
            if (op == "AND") return {"(" + x + " & " + y + ")", false};
            if (op == "OR") return {"(" + x + " | " + y + ")", false};
            if (op == "XOR") return {"(" + x + " ^ " + y + ")", false};
            if (op == "EQV") return {"~(" + x + " ^ " + y + ")", false};
            return {"(~" + x + " | " + y + ")", false};
        }
        if (op == "\\") return {"basic_int_divide(" + logical(a) + ", " + logical(b) + ")", false};
        if (op == "MOD") return {"basic_mod(" + logical(a) + ", " + logical(b) + ")", false};
        Code x = expr(a), y = expr(b);
        if (op == "/") return {"basic_divide(" + x.text + ", " + y.text + ")", true};
        if (op == "^") return {"basic_power(" + x.text + ", " + y.text + ")", true};
        // Integers stay C++ ints (16-bit values cannot overflow an int); everything else is
        // computed in extended precision.
        const bool small = (a.type == Type::integer && b.type == Type::integer);
        // One extended operand is enough, because C++ then converts the other: A + B on singles
        // becomes (static_cast<long double>(*a) + *b). If either side is extended already, no cast
        // is added.
        if (!small && !x.extended && !y.extended) x = extended(x);
        return {"(" + x.text + " " + op + " " + y.text + ")", x.extended || y.extended};
    }

    // Picks the runtime call by name and notes whether its value is extended. The argument counts
    // were checked before, so args can be indexed without tests. The flag matters: a call wrongly
    // marked extended would keep binary() from widening the other operand.
    Code function(Expr& e) {
        const std::string& f = e.text;
        auto arg = [&](size_t i) { return expr(*e.args[i]).text; };
        auto call = [&](const char* name, bool ext) { return Code{std::string(name) + "(" + arg(0) + ")", ext}; };
        if (f == "ABS") return call("basic_abs", true);
        if (f == "SGN") return call("basic_sgn", true);
        if (f == "INT" || f == "FIX") {
            // An integer or long has no fraction to drop, so the argument itself is the result.
            if (e.args[0]->type == Type::integer || e.args[0]->type == Type::long_) return expr(*e.args[0]);
            // A single is rounded to its type before the fraction is dropped. An extended value a
            // hair below 3 that rounds to 3 as a single must give 3, and would give 2 without this
            // step.
            const std::string inner = e.args[0]->type == Type::single ? as_type(*e.args[0], Type::single) : arg(0);
            return {std::string(f == "INT" ? "basic_int(" : "basic_fix(") + inner + ")", true};
        }
        if (f == "CINT") return {as_type(*e.args[0], Type::integer), false};
        if (f == "CLNG") return {as_type(*e.args[0], Type::long_), false};
        if (f == "CSNG") return {as_type(*e.args[0], Type::single), false};
        if (f == "CDBL") return {as_type(*e.args[0], Type::double_), false};
        if (f == "SQR") return call("basic_sqr", true);
        if (f == "SIN") return call("basic_sin", true);
        if (f == "COS") return call("basic_cos", true);
        if (f == "TAN") return call("basic_tan", true);
        if (f == "ATN") return call("basic_atn", true);
        if (f == "EXP") return call("basic_exp", true);
        if (f == "LOG") return call("basic_log", true);
        if (f == "RND") {
            // The flag says whether an argument was written, so that RND and RND(1) can be told
            // apart although both pass 1.
            if (e.args.empty()) return {"rnd_next(1.0f, false)", false};
            return {"rnd_next(" + as_type(*e.args[0], Type::single) + ", true)", false};
        }
        if (f == "LEN") return call("string_len", false);
        if (f == "ASC") return call("string_asc", false);
        if (f == "VAL") return call("text_to_number", true);
        if (f == "INSTR") {
            // Without a start the search begins at 1 and the strings are arguments 0 and 1; with
            // one they move up to 1 and 2. The last flag says which form it was.
            if (e.args.size() == 2) return {"string_instr(1, " + arg(0) + ", " + arg(1) + ", false)", false};
            return {"string_instr(" + integer(*e.args[0]) + ", " + arg(1) + ", " + arg(2) + ", true)", false};
        }
        if (f == "PEEK") return call("basic_peek", false);
        if (f == "POS") return {"cursor_column_query()", false};
        if (f == "CSRLIN") return {"cursor_row_query()", false};
        if (f == "EOF") return {"file_eof(" + integer(*e.args[0]) + ")", false};
        if (f == "LOF") return {"file_length(" + integer(*e.args[0]) + ")", false};
        if (f == "FRE") return {"basic_fre()", true};
        if (f == "TIMER") return {"timer_value(0, false)", false};
        if (f == "ERR") return {"error_number", false};
        if (f == "ERL") return {"error_basic_line", false};
        if (f == "INKEY$") return {"read_key()", false};
        if (f == "LEFT$") return {"string_left(" + arg(0) + ", " + integer(*e.args[1]) + ")", false};
        if (f == "RIGHT$") return {"string_right(" + arg(0) + ", " + integer(*e.args[1]) + ")", false};
        if (f == "MID$") {
            // The false marks the length as left out, so the 0 beside it is not taken for a length
            // of 0.
            if (e.args.size() == 2) return {"string_mid(" + arg(0) + ", " + integer(*e.args[1]) + ", 0, false)", false};
            return {"string_mid(" + arg(0) + ", " + integer(*e.args[1]) + ", " + integer(*e.args[2]) + ", true)", false};
        }
        if (f == "CHR$") return {"string_chr(" + integer(*e.args[0]) + ")", false};
        if (f == "STR$") {
            // The text depends on the type, so singles and doubles are rounded to it first and the
            // digits shown are those of the stored type.
            switch (e.args[0]->type) {
                case Type::double_: return {"text_of_double(" + as_type(*e.args[0], Type::double_) + ")", false};
                case Type::integer:
                case Type::long_: return {"text_of_int32(" + arg(0) + ")", false};
                default: return {"text_of_single(" + as_type(*e.args[0], Type::single) + ")", false};
            }
        }
        if (f == "SPACE$") return {"string_space(" + integer(*e.args[0]) + ")", false};
        if (f == "STRING$") {
            // The second argument may be a string, in which case string_asc supplies the code:
            // STRING$(3, "*") takes the code of the asterisk, 42.
            const std::string code = e.args[1]->type == Type::string
                                         ? "string_asc(" + arg(1) + ")"
                                         : integer(*e.args[1]);
            return {"string_fill(" + integer(*e.args[0]) + ", static_cast<uint8_t>(" + code + "))", false};
        }
        if (f == "UCASE$") return call("string_ucase", false);
        if (f == "LCASE$") return call("string_lcase", false);
        if (f == "LTRIM$") return call("string_ltrim", false);
        if (f == "RTRIM$") return call("string_rtrim", false);
        if (f == "INP") return {"0", false};
        return {"0", false};
    }

    // ---- statements ----
    void emit(int depth, const std::string& text) {
        // Everything goes to body_ in order, so a label and the statement it belongs to must be
        // written one after the other.
        body_ << std::string(static_cast<size_t>(depth) * 4, ' ') << text << "\n";
    }
    void label(const std::string& name) { body_ << name << ":\n"; }
    // Needs line_, which write_lines sets before it writes a line's statements.
    int32_t physical() const { return line_->physical; }
    std::string end_statement(const Statement& s) {
        if (trapped_) {
            // A program with error trapping also passes its BASIC line number and the statement's
            // index, the same number that stands in the S label and in the cases of
            // resume_dispatch.
            return "END_TRAPPED(" + std::to_string(physical()) + ", " + std::to_string(line_->number) +
                   ", " + std::to_string(index_.at(&s)) + ");";
        }
        return "END_STATEMENT(" + std::to_string(physical()) + ");";
    }
    // Looks inside numeric expressions too: LEN(A$ + B$) is an integer, yet a joined string is
    // made on the way.
    static bool uses_strings(const Expr& e) {
        if (e.type == Type::string) return true;
        for (auto& a : e.args) {
            if (uses_strings(*a)) return true;
        }
        return false;
    }
    bool statement_uses_strings(const Statement& s) {
        for (auto& e : s.exprs) {
            if (e && uses_strings(*e)) return true;
        }
        return false;
    }
    void release_if_strings(const Statement& s, int depth) {
        if (statement_uses_strings(s)) emit(depth, "string_release_temps(mark, 0);");
    }
    // A goto needs its label to exist, or the generated file would not compile. A jump to a line
    // the program lacks goes to undefined_line instead, and the flag makes assemble() write that
    // label, which raises error 8 when reached.
    std::string line_label(int32_t number) {
        if (!line_numbers_.count(number)) {
            jumps_to_missing_lines_ = true;
            return "undefined_line";
        }
        return "L" + std::to_string(number);
    }
    std::string gosub(int32_t number, int depth) {
        (void)depth;
        // Uses the number the next return point will get, so the caller must place that R label
        // straight afterwards. For the first GOSUB 100 this is if (gosub_push(1)) goto L100;
        // followed by R1.
        return "if (gosub_push(" + std::to_string(return_points_ + 1) + ")) goto " + line_label(number) + ";";
    }

    void statement(Statement& s, int depth) {
        // The S label comes before anything else of the statement, so that a RESUME runs the
        // statement again from its start.
        if (trapped_) label("S" + std::to_string(index_.at(&s)));
        const std::string& k = s.keyword;
        // Most branches fall through to the last line, which writes this ending. The ones that
        // return early either leave by a jump or a stop, or place the ending themselves.
        const std::string end = end_statement(s);
        if (k == "LET") {
            Expr& t = *s.exprs[0];
            if (t.type == Type::string) {
                const std::string target = t.kind == ExprKind::variable ? variable_name(t.text) : element_ref(t);
                emit(depth, "assign_string(" + target + ", " + expr(*s.exprs[1]).text + ");");
            } else {
                emit(depth, "assign_number(" + target_pointer(t) + ", " + expr(*s.exprs[1]).text + ");");
            }
            release_if_strings(s, depth);
        } else if (k == "PRINT") {
            print(s, depth);
        } else if (k == "PRINT USING") {
            print_using(s, depth);
        } else if (k == "REM" || k == "DATA" || k == "DEF FN" || k.rfind("DEF", 0) == 0) {
        } else if (k == "GOTO") {
            emit(depth, "goto " + line_label(s.targets[0]) + ";");
            // No ending is written, since nothing after an unconditional goto can run.
            return;
        } else if (k == "GOSUB") {
            emit(depth, gosub(s.targets[0], depth));
            label("R" + std::to_string(++return_points_));
            // Recorded so that return_dispatch gets a case for this label.
            return_targets_.push_back(return_points_);
        } else if (k == "RETURN") {
            uses_return_ = true;
            if (!s.targets.empty()) {
                // RETURN with a line number still takes the return point off the stack, then
                // ignores where it pointed.
                emit(depth, "if (gosub_pop()) goto " + line_label(s.targets[0]) + ";");
            } else {
                // The return point is known only at run time, and standard C++ has no goto to a
                // computed label, so the number goes to a switch at the end of the routine.
                emit(depth, "return_point = gosub_pop();");
                emit(depth, "if (return_point) goto return_dispatch;");
            }
        } else if (k == "ON") {
            on(s, depth);
        } else if (k == "IF") {
            if_statement(s, depth);
            return;
        } else if (k == "FOR") {
            for_statement(s, depth);
            return;
        } else if (k == "NEXT") {
            next_statement(s, depth);
            return;
        } else if (k == "WHILE") {
            label("W" + std::to_string(s.id));
            // The condition's value passes through the release call, so strings made for the test
            // are given back whichever way it goes. With an error pending the loop is not left
            // here; control goes on to the end of the statement.
            emit(depth, "if (string_release_temps(mark, " + condition(*s.exprs[0]) + ") == 0 && !pending_error) goto WE" +
                            std::to_string(s.id) + ";");
        } else if (k == "WEND") {
            // A WEND's match is the id of its WHILE. The exit label follows the jump back, so the
            // ending written at the bottom runs when the loop is left.
            emit(depth, "goto W" + std::to_string(s.match) + ";");
            label("WE" + std::to_string(s.match));
        } else if (k == "INPUT" || k == "LINE INPUT") {
            input(s, depth);
        } else if (k == "DIM" || k == "REDIM") {
            for (auto& a : s.exprs) {
                // Each array gets a block of its own. One DIM may then declare upper several
                // times, and no goto to a later label crosses the initialisation of upper within
                // its scope, which C++ forbids.
                emit(depth, "{");
                emit(depth + 1, "const long double upper[] = " + subscripts(a->args) + ";");
                emit(depth + 1, std::string(k == "DIM" ? "array_dim(" : "array_redim(") + array_name(a->text) + ", " +
                                    std::to_string(a->args.size()) + ", nullptr, upper);");
                emit(depth, "}");
            }
        } else if (k == "END") {
            emit(depth, "end_program();");
            return;
        } else if (k == "STOP") {
            emit(depth, "stop_program(" + std::to_string(line_->number) + ");");
            return;
        } else if (k == "READ") {
            for (auto& t : s.exprs) emit(depth, "read_data(data, " + target_pointer(*t) + ", mark);");
        } else if (k == "RESTORE") {
            // The target line is turned into an offset while translating; without one, reading
            // starts again at 0.
            emit(depth, "data.position = " + std::to_string(s.targets.empty() ? 0 : data_offset(s.targets[0])) + ";");
        } else if (k == "RANDOMIZE") {
            if (s.exprs.empty()) emit(depth, "ask_random_seed();");
            else emit(depth, "randomize_seed(" + as_type(*s.exprs[0], Type::double_) + ", 1);");
        } else if (k == "CLS") {
            emit(depth, "clear_screen(0, 0, 0);");
        } else if (k == "COLOR" || k == "LOCATE") {
            optional_arguments(s, depth, k == "COLOR" ? "set_colors" : "locate_cursor", k == "COLOR" ? 3 : 5);
        } else if (k == "WIDTH") {
            emit(depth, "set_width(0, " + integer(*s.exprs[0]) + ", 0, 1);");
        } else if (k == "BEEP") {
            emit(depth, "basic_beep();");
        } else if (k == "KEY") {
            emit(depth, s.text == "OFF" ? "key_line_off();" : "key_line_on();");
        } else if (k == "POKE") {
            // Both arguments are needed; if either was left out, the program raises error 5 when
            // it gets here instead of failing to translate.
            if (s.exprs.size() != 2 || !s.exprs[0] || !s.exprs[1]) {
                emit(depth, "runtime_error(5);");
            } else {
                emit(depth, "basic_poke(" + expr(*s.exprs[0]).text + ", " + expr(*s.exprs[1]).text + ");");
            }
        } else if (k == "SWAP") {
            emit(depth, "swap_values(" + target_pointer(*s.exprs[0]) + ", " + target_pointer(*s.exprs[1]) + ");");
        } else if (k == "ERASE") {
            for (auto& a : s.exprs) emit(depth, "array_erase(" + array_name(a->text) + ");");
        } else if (k == "CLEAR") {
            emit(depth, "clear_variables();");
            // clear_variables is written into the file only if this is set.
            uses_clear_ = true;
        } else if (k == "OPTION BASE") {
            emit(depth, "option_base = " + std::to_string(program_.option_base) + ";");
        } else if (k == "ON ERROR") {
            if (s.targets[0] == 0) {
                emit(depth, "error_handler_off(" + std::to_string(physical()) + ");");
            } else {
                handlers_.push_back(s.targets[0]);
                // The handler's number is its place in handlers_, counted from 1: the first ON
                // ERROR GOTO 500 stores 1, and case 1 of the error_handler switch jumps to L500.
                emit(depth, "error_handler_set = " + std::to_string(handlers_.size()) + ";");
            }
        } else if (k == "RESUME") {
            resume(s, depth);
        } else if (k == "ERROR") {
            emit(depth, "runtime_error(" + (s.exprs.empty() || !s.exprs[0] ? std::string("5") : integer(*s.exprs[0])) + ");");
        } else if (k == "OPEN") {
            // In the classic form the mode is a string expression evaluated at run time; in the
            // other form the mode is known now and becomes a constant.
            if (s.text == "classic") {
                emit(depth, "open_file_classic(" + expr(*s.exprs[0]).text + ", " + integer(*s.file_number) + ", " +
                                expr(*s.exprs[1]).text + ", 0, false);");
            } else {
                const char* mode = s.text == "INPUT" ? "kOpenInput" : s.text == "OUTPUT" ? "kOpenOutput" : "kOpenAppend";
                emit(depth, "open_file(" + expr(*s.exprs[0]).text + ", " + mode + ", kAccessNone, kLockNone, " +
                                integer(*s.file_number) + ", 0, false);");
            }
            emit(depth, "string_release_temps(mark, 0);");
        } else if (k == "CLOSE") {
            // The flag tells a CLOSE without a number from one that names a file; several numbers
            // give one call each.
            if (s.exprs.empty()) emit(depth, "close_file(0, false);");
            for (auto& n : s.exprs) emit(depth, "close_file(" + integer(*n) + ", true);");
        }
        emit(depth, end);
    }

    // Writes a value C++ can test. Relations and integer results of binary operators are used
    // directly; anything else, a plain variable included, goes through the runtime's condition().
    std::string condition(Expr& e) {
        if (e.kind == ExprKind::binary) {
            Code c = expr(e);
            if (c.text.rfind("truth(", 0) == 0 || e.type == Type::integer) return c.text;
            return "condition(" + c.text + ")";
        }
        return "condition(" + expr(e).text + ")";
    }

    void if_statement(Statement& s, int depth) {
        const std::string line = std::to_string(physical());
        const std::string cond = condition(*s.exprs[0]);
        // A bare IF with a line number fits in one macro with no block. With an ELSE, the jump is
        // written inside the braces instead.
        if (!s.targets.empty() && s.else_block.empty()) {
            emit(depth, "IF_THEN(" + line + ", " + cond + ", " + line_label(s.targets[0]) + ");");
            return;
        }
        emit(depth, "IF_TRUE(" + line + ", " + cond + ") {");
        if (!s.targets.empty()) emit(depth + 1, "goto " + line_label(s.targets[0]) + ";");
        // Nested statements write their own labels and endings, so the IF adds none after its
        // block.
        for (auto& t : s.then_block) statement(*t, depth + 1);
        if (s.else_block.empty()) {
            emit(depth, "}");
            return;
        }
        emit(depth, "} else {");
        for (auto& t : s.else_block) statement(*t, depth + 1);
        emit(depth, "}");
    }

    void for_statement(Statement& s, int depth) {
        Expr& var = *s.exprs[0];
        // Without a STEP the loop counts by 1.
        const std::string step = s.exprs.size() > 3 ? expr(*s.exprs[3]).text : "1";
        const std::string call = "for_start(" + variable_name(var.text) + ", number_kind::" + kind_name(var.type) +
                                 ", " + std::to_string(s.id) + ", " + expr(*s.exprs[1]).text + ", " +
                                 expr(*s.exprs[2]).text + ", " + step + ")";
        if (var.type == Type::string) return;
        if (s.match) {
            // A loop whose range is empty from the start skips its body by jumping to the N label,
            // which next_statement places after the matching NEXT.
            emit(depth, "if (!" + call + ") goto N" + std::to_string(s.id) + ";");
        } else {
            // A FOR without a matching NEXT still translates and raises error 26 only if for_start
            // refuses to enter the loop.
            emit(depth, "if (!" + call + ") runtime_error(26);  // FOR without NEXT");
        }
        // The ending stands before the F label, so it runs once on entry; later rounds, which jump
        // to F, start with the body.
        emit(depth, end_statement(s));
        label("F" + std::to_string(s.id));
        loops_[s.id] = var.text;
    }

    void next_statement(Statement& s, int depth) {
        const int32_t self = index_.at(&s);
        std::vector<std::string> parts = s.names;
        // A bare NEXT is handled as one part with an empty name, which fits any FOR.
        if (parts.empty()) parts.push_back("");
        for (const std::string& name : parts) {
            std::string cases;
            for (Statement* f : statements_) {
                if (f->keyword != "FOR" || (!name.empty() && f->exprs[0]->text != name)) continue;
                cases += " case " + std::to_string(f->id) + ": goto F" + std::to_string(f->id) + ";";
            }
            const std::string var = name.empty() ? "nullptr" : variable_name(name);
            if (cases.empty()) emit(depth, "for_next(" + var + ");");
            else emit(depth, "switch (for_next(" + var + ")) {" + cases + " }");
            // The N label comes right after the step of its own variable. In NEXT J, I, a skipped
            // J loop therefore lands before the step of I, and the outer loop goes on.
            for (Statement* f : statements_) {
                if (f->keyword == "FOR" && f->match == self &&
                    (name.empty() ? &name == &parts[0] : f->exprs[0]->text == name)) {
                    label("N" + std::to_string(f->id));
                }
            }
        }
        emit(depth, end_statement(s));
    }

    void on(Statement& s, int depth) {
        const std::string count = std::to_string(s.targets.size());
        emit(depth, "switch (on_choice(" + expr(*s.exprs[0]).text + ", " + count + ")) {");
        // All the targets of one ON GOSUB share a return point, since each comes back to the same
        // place behind the switch.
        const int32_t point = return_points_ + 1;
        for (size_t i = 0; i < s.targets.size(); ++i) {
            const std::string c = "case " + std::to_string(i + 1) + ": ";
            // A choice outside 1 to the number of targets matches no case, so control goes on to
            // the next statement.
            if (s.text == "GOTO") emit(depth + 1, c + "goto " + line_label(s.targets[i]) + ";");
            else emit(depth + 1, c + "if (gosub_push(" + std::to_string(point) + ")) goto " + line_label(s.targets[i]) + "; break;");
        }
        emit(depth, "}");
        if (s.text == "GOSUB") {
            // The shared label is placed after the closing brace and uses the number taken above.
            label("R" + std::to_string(++return_points_));
            return_targets_.push_back(return_points_);
        }
    }

    void print(Statement& s, int depth) {
        const bool file = s.file_number != nullptr;
        if (s.items.empty()) {
            if (file) emit(depth, "FilePrintStatement(" + integer(*s.file_number) + ", mark).end_line();");
            else emit(depth, "print_blank_line(mark);");
            return;
        }
        // The statement becomes one chain of calls on a temporary object, so its items are handled
        // from left to right, and the object ends with the statement.
        std::string chain = file ? "FilePrintStatement(" + integer(*s.file_number) + ", mark)" : "PrintStatement(mark)";
        std::vector<std::string> parts;
        for (PrintItem& item : s.items) {
            switch (item.kind) {
                case PrintItem::semicolon: break;
                case PrintItem::comma: parts.push_back(".comma()"); break;
                case PrintItem::tab:
                    if (file) parts.push_back(".item(string_space(" + integer(*item.expr) + " - 1))");
                    else parts.push_back(".tab(" + integer(*item.expr) + ")");
                    break;
                case PrintItem::spc:
                    if (file) parts.push_back(".item(string_space(" + integer(*item.expr) + "))");
                    else parts.push_back(".spc(" + integer(*item.expr) + ")");
                    break;
                case PrintItem::value: parts.push_back(print_value(*item.expr, file)); break;
            }
        }
        // A PRINT that ends in a separator, TAB() or SPC() keeps the cursor on the line.
        const PrintItem::Kind last = s.items.back().kind;
        if (last == PrintItem::value) parts.push_back(".end_line()");
        std::string joined = chain;
        size_t width = chain.size();
        for (auto& p : parts) width += p.size();
        // Chains longer than 90 characters get a line per call. This affects the layout of the
        // generated text and nothing else.
        for (auto& p : parts) joined += (width > 90 ? "\n" + std::string(static_cast<size_t>(depth + 1) * 4, ' ') : "") + p;
        emit(depth, joined + ";");
    }

    std::string print_value(Expr& e, bool file) {
        // A literal without zero bytes is passed straight to the printer, with no string made for
        // it at run time.
        if (e.kind == ExprKind::string && plain_text(e.text)) return ".text(" + quote(e.text) + ")";
        switch (e.type) {
            case Type::string: return ".item(" + expr(e).text + ")";
            case Type::double_: return std::string(file ? ".number(" : ".number_double(") + as_type(e, Type::double_) + ")";
            case Type::integer:
            case Type::long_:
                if (file) return ".number(" + as_type(e, Type::single) + ")";
                return ".number_integer(" + integer(e) + ")";
            default: return ".number(" + as_type(e, Type::single) + ")";
        }
    }

    void print_using(Statement& s, int depth) {
        std::string out;
        if (s.file_number) {
            out = "PrintUsingStatement(mark, " + expr(*s.exprs[0]).text + ", file_using_output, " + integer(*s.file_number) + ")";
        } else {
            out = "PrintUsingStatement(mark, " + expr(*s.exprs[0]).text + ")";
        }
        for (PrintItem& item : s.items) {
            // Separators between values add nothing to the chain; the one at the end is looked at
            // below.
            if (item.kind != PrintItem::value) continue;
            Expr& e = *item.expr;
            switch (e.type) {
                case Type::string: out += ".value(" + expr(e).text + ")"; break;
                case Type::double_: out += ".value(" + as_type(e, Type::double_) + ")"; break;
                case Type::integer:
                case Type::long_: out += ".value(" + integer(e) + ")"; break;
                default: out += ".value(" + as_type(e, Type::single) + ")"; break;
            }
        }
        // With no items the line is ended as if a value came last. A final comma or semicolon
        // replaces the line end: the comma adds end_comma and the semicolon adds nothing.
        const PrintItem::Kind last = s.items.empty() ? PrintItem::value : s.items.back().kind;
        if (last == PrintItem::comma) out += ".end_comma()";
        else if (last != PrintItem::semicolon) out += ".end_line()";
        emit(depth, out + ";");
    }

    void input(Statement& s, int depth) {
        // When there is a prompt it takes exprs[0], and the targets start at 1.
        size_t first = s.text == "prompt" ? 1 : 0;
        if (s.file_number) {
            // Reading from a file takes one call for each target, so the file number's expression
            // is written again each time.
            for (size_t i = first; i < s.exprs.size(); ++i) {
                const char* form = s.keyword == "LINE INPUT" ? "line_input_file(" : "input_file(";
                emit(depth, form + integer(*s.file_number) + ", " + target_pointer(*s.exprs[i]) + ", mark);");
            }
            return;
        }
        std::string out = "InputStatement(mark)";
        // The question mark can be asked for by INPUT only; LINE INPUT passes false whatever the
        // parser noted.
        if (first) out += ".prompt(" + expr(*s.exprs[0]).text + ", " + (s.question && s.keyword == "INPUT" ? "true" : "false") + ")";
        for (size_t i = first; i < s.exprs.size(); ++i) {
            if (s.keyword == "LINE INPUT") out += ".whole_line(" + target_pointer(*s.exprs[i]) + ")";
            else out += ".target(" + target_pointer(*s.exprs[i]) + ")";
        }
        out += s.flag ? ".run(false)" : ".run()";
        emit(depth, out + ";");
    }

    // Fills the places of omitted arguments with 0 and tells them apart by a bit mask. LOCATE 5,,1
    // gives locate_cursor(5, 0, 1, 0, 0, 5), where the last 5 is bits 0 and 2, so a written 0
    // still differs from an absent one.
    void optional_arguments(Statement& s, int depth, const char* name, size_t count) {
        std::string args;
        int32_t passed = 0;
        for (size_t i = 0; i < count; ++i) {
            if (i) args += ", ";
            if (i < s.exprs.size() && s.exprs[i]) {
                args += integer(*s.exprs[i]);
                passed |= 1 << i;
            } else {
                args += "0";
            }
        }
        emit(depth, std::string(name) + "(" + args + ", " + std::to_string(passed) + ");");
    }

    void resume(Statement& s, int depth) {
        if (!s.targets.empty()) {
            emit(depth, "if (error_resume()) goto " + line_label(s.targets[0]) + ";");
            return;
        }
        // Makes assemble() declare resume_point and write the switch that leads back to the S
        // labels. write() has set trapped_ for any RESUME, so those labels are there.
        resumes_ = true;
        // The flagged form goes one further than the number error_resume returns, to the next
        // statement in the order of all_statements.
        emit(depth, std::string("resume_point = error_resume()") + (s.flag ? " + 1" : "") + ";");
        emit(depth, "if (resume_point) goto resume_dispatch;");
    }

    // ---- DATA ----
    void gather_data() {
        for (Line& line : program_.lines) {
            data_offsets_[line.number] = static_cast<int64_t>(data_.size());
            for (Statement* s : statements_of(line)) {
                if (s->keyword != "DATA") continue;
                for (std::string item : split_data(s->text)) {
                    // An empty first item leaves data_ empty, so the text alone cannot show that
                    // an item was added; the counter can. DATA ,5 therefore keeps its leading
                    // comma and still counts as two items.
                    if (!data_.empty() || data_items_++) data_ += ",";
                    data_ += item;
                }
            }
        }
    }
    static std::vector<Statement*> statements_of(Line& line) {
        // Takes the line's own statements and does not go into IF branches.
        std::vector<Statement*> out;
        for (auto& s : line.statements) out.push_back(s.get());
        return out;
    }
    // Items without the spaces around them; quoted items keep their quotes.
    static std::vector<std::string> split_data(const std::string& text) {
        std::vector<std::string> items;
        std::string item;
        bool quoted = false;
        for (char c : text) {
            // A comma inside quotes belongs to the item, so "A,B",C gives two items and not three.
            if (c == '"') quoted = !quoted;
            if (c == ',' && !quoted) {
                items.push_back(trim(item));
                item.clear();
            } else {
                item += c;
            }
        }
        // The last item has no comma after it and is added here, so an empty text still yields one
        // empty item.
        items.push_back(trim(item));
        return items;
    }
    static std::string trim(const std::string& s) {
        const size_t a = s.find_first_not_of(" \t");
        if (a == std::string::npos) return "";
        const size_t b = s.find_last_not_of(" \t");
        return s.substr(a, b - a + 1);
    }
    int64_t data_offset(int32_t line) {
        auto found = data_offsets_.lower_bound(line);
        return found == data_offsets_.end() ? static_cast<int64_t>(data_.size()) : found->second;
    }

    // ---- the file ----
    static std::string comment(const std::string& source) {
        std::string out;
        // A control character could break the comment line. Backslashes at the end are dropped
        // below, because one there would join the next line of code to the comment.
        for (unsigned char c : source) out += c < 32 || c == 127 ? '?' : static_cast<char>(c);
        while (!out.empty() && (out.back() == ' ' || out.back() == '\\')) out.pop_back();
        return out;
    }

    // Writes the file from top to bottom: variables, data, the make and clear functions, the DEF
    // FN functions, then routine() with its dispatch switches behind the last line. By now the
    // body is finished, so the name maps and flags are complete.
    std::string assemble() {
        std::ostringstream out;
        out << "// " << comment(std::filesystem::path(program_.file).filename().string()) << ", translated from BASIC by keldora-basic. Each label is the\n"
            << "// BASIC line number; the number passed to the checkpoints is the physical source line.\n"
            << "#include \"program/basic.h\"\n\n"
            << "// Every BASIC line keeps its label, whether a jump uses it or not.\n"
            << "#pragma GCC diagnostic ignored \"-Wunused-label\"\n\n"
            << "namespace basic_program {\n\n";
        // Only pointers are declared at namespace level; make_variables creates what they point to
        // when the routine starts.
        for (auto& [name, type] : scalars_) {
            out << (type == Type::string ? "string_desc* " : std::string(cpp_type(type)) + "* ") << name << ";\n";
        }
        for (auto& [name, type] : arrays_) out << "basic_array* " << name << ";\n";
        out << "data_list data = make_data_list(" << quote(data_) << ");\n\n";
        out << "// Set once the variables exist; cleared only by a test that builds the runtime afresh.\n"
            << "bool variables_made = false;\n\n";
        out << "void make_variables() {\n    if (variables_made) return;\n    variables_made = true;\n";
        for (auto& [name, type] : scalars_) {
            out << "    " << name << " = "
                << (type == Type::string ? "new_string_variable()" : "new_variable<" + std::string(cpp_type(type)) + ">()")
                << ";\n";
        }
        for (auto& [name, type] : arrays_) {
            out << "    " << name << " = new_array(element_kind::" << kind_name(type) << ");\n";
        }
        out << "}\n\n";
        if (uses_clear_) {
            out << "// CLEAR: every variable back to 0 or empty, every array erased.\nvoid clear_variables() {\n";
            for (auto& [name, type] : scalars_) {
                out << "    " << (type == Type::string ? "string_assign(" + name + ", empty_string)" : "*" + name + " = 0") << ";\n";
            }
            for (auto& [name, type] : arrays_) out << "    array_erase(" << name << ");\n";
            out << "    control_stacks_reset();\n    restore_data(data);\n}\n\n";
        }
        out << functions_text_;
        out << "void routine() {\n    routine_entry();\n    const int32_t mark = temp_top;\n    (void)mark;\n"
            << "    make_variables();\n";
        if (program_.option_base) out << "    option_base = " << program_.option_base << ";\n";
        // Declared ahead of all the labels, since C++ does not let a goto jump forward over an
        // initialised variable in the same scope. A new local of the routine belongs here as well.
        if (uses_return_) out << "    int32_t return_point = 0;\n";
        if (resumes_) out << "    int32_t resume_point = 0;\n";
        out << "\n" << lines_text();
        // One label more than there are statements, so that resuming after the last one has a
        // place to go.
        if (trapped_) out << "S" << statements_.size() + 1 << ":  // after the last statement\n";
        out << "    end_program();\n";
        if (jumps_to_missing_lines_) {
            out << "undefined_line:  // a jump to a line the program does not have\n"
                << "    runtime_error(8);\n    checkpoint_if_needed(0);\n    end_program();\n";
        }
        if (uses_return_) {
            // Turns a return point back into a jump. Each GOSUB, and each ON GOSUB as a whole, has
            // one case here.
            out << "return_dispatch:\n    switch (return_point) {\n";
            for (int32_t r : return_targets_) out << "        case " << r << ": goto R" << r << ";\n";
            out << "    }\n    end_program();\n";
        }
        if (trapped_) {
            out << "error_handler:\n    switch (error_handler_set) {\n";
            // The cases follow the order in which the ON ERROR statements were written, matching
            // the numbers stored in error_handler_set.
            for (size_t i = 0; i < handlers_.size(); ++i) out << "        case " << i + 1 << ": goto L" << handlers_[i] << ";\n";
            out << "    }\n    end_program();\n";
        }
        if (resumes_) {
            out << "resume_dispatch:\n    switch (resume_point) {\n";
            // Goes one past the last statement, to match the extra S label above.
            for (size_t i = 1; i <= statements_.size() + 1; ++i) out << "        case " << i << ": goto S" << i << ";\n";
            out << "    }\n    end_program();\n";
        }
        out << "}\n\n}  // namespace basic_program\n";
        // Without a main the file holds just the routine, for a caller that supplies its own
        // entry.
        if (with_main_) {
            out << "\nint main(int argc, char** argv) { return run_program(argc, argv, basic_program::routine); }\n";
        }
        return out.str();
    }

    std::string lines_text() {
        std::string text = body_text_;
        return text;
    }

    // Used for both the declaration and the definition, so the two cannot drift apart.
    std::string signature(const std::string& name, Statement* def) {
        const Type t = type_of_name(program_, def->text);
        std::string params;
        for (size_t i = 0; i < def->names.size(); ++i) {
            const Type pt = type_of_name(program_, def->names[i]);
            if (i) params += ", ";
            // A string parameter arrives under a name ending in _argument, because the body
            // declares a StringParameter under the plain name.
            params += std::string(def->names.size() ? "[[maybe_unused]] " : "") + (pt == Type::string ? std::string("string_desc*") : cpp_type(pt)) + std::string(" p_") +
                      base_name(def->names[i]) + type_suffix(pt) + (pt == Type::string ? "_argument" : "");
        }
        return std::string(t == Type::string ? "string_desc*" : cpp_type(t)) + " fn_" + base_name(name) +
               type_suffix(t) + "(" + params + ")";
    }

    std::string functions() {
        std::ostringstream out;
        // All the functions are declared first, so that one may call another whatever order they
        // are defined in.
        for (auto& [name, def] : functions_) out << signature(name, def) << ";\n";
        if (!functions_.empty()) out << "\n";
        for (auto& [name, def] : functions_) {
            const Type t = type_of_name(program_, def->text);
            // Set only while this body is written. Left in place, the names would turn variables
            // of the next function into parameters.
            parameters_ = {def->names.begin(), def->names.end()};
            std::string value = t == Type::string ? "string_result(" + expr(*def->exprs[0]).text + ")"
                                                  : as_type(*def->exprs[0], t);
            parameters_.clear();
            std::string copies;
            for (const std::string& p : def->names) {
                if (type_of_name(program_, p) != Type::string) continue;
                const std::string n = "p_" + base_name(p) + type_suffix(Type::string);
                // Each string parameter is wrapped in a StringParameter at the start of the
                // function, and the body uses that object in place of the raw argument.
                copies += "    const StringParameter " + n + "(" + n + "_argument);\n";
            }
            out << "// DEF FN" << name << "\n" << signature(name, def);
            if (copies.empty()) out << " { return " << value << "; }\n\n";
            else out << " {\n" << copies << "    return " << value << ";\n}\n\n";
        }
        return out.str();
    }

  public:
    // The finished text of the lines and of the functions, kept until assemble() puts them in
    // place.
    std::string body_text_, functions_text_;

  private:
    Program& program_;
    bool with_main_;
    std::vector<Statement*> statements_;
    std::map<const Statement*, int32_t> index_;
    std::map<std::string, Statement*> functions_;
    // Keyed by the C++ name. The sorted order means the same program always gives the same
    // declarations in the same order.
    std::map<std::string, Type> scalars_, arrays_;
    std::set<std::string> parameters_;
    std::map<int32_t, std::string> loops_;
    // Must stay an ordered map, because data_offset looks for the first line at or above its
    // target.
    std::map<int32_t, int64_t> data_offsets_;
    std::set<int32_t> line_numbers_;
    // The items of all the DATA statements joined by commas, which is the text the program reads
    // at run time.
    std::string data_;
    size_t data_items_ = 0;
    std::ostringstream body_;
    const Line* line_ = nullptr;
    // The number of R labels placed so far. It goes up only as a label is written, so a GOSUB can
    // name its return point one step ahead.
    int32_t return_points_ = 0;
    std::vector<int32_t> return_targets_;
    std::vector<int32_t> handlers_;
    // These flags are set while statements are written, except trapped_, which write() settles
    // beforehand. Each leads to a part of the file that appears only in programs that need it.
    bool jumps_to_missing_lines_ = false;
    bool trapped_ = false, resumes_ = false, uses_return_ = false, uses_clear_ = false;

    void write_lines() {
        for (Line& line : program_.lines) {
            // Set before anything is written for the line, since the endings and macros take their
            // line numbers from it.
            line_ = &line;
            body_ << "L" << line.number << ":  // " << comment(line.source) << "\n";
            body_ << "    LINE(" << line.physical << ");\n";
            for (auto& s : line.statements) statement(*s, 1);
        }
        body_text_ = body_.str();
    }
};

}  // namespace

// The program must have been through check_program without errors: the writer reads the types,
// loop ids and matches stored there and does not test them again.
std::string write_cpp(Program& program, bool with_main) {
    Writer writer(program, with_main);
    return writer.write();
}

}  // namespace basic
