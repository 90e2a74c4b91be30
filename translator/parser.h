// Reads BASIC source into a syntax tree. Every error is collected with its position; a line
// with an error is left out of the tree and reading goes on with the next line.
#pragma once

#include <string>
#include <vector>

#include "translator/syntax_tree.h"

namespace basic {

struct Diagnostic {
    Position at;
    std::string message;
    bool warning = false;
};

// Lines without a number, repeated numbers (the later line is kept, as the interpreters did)
// and numbers out of order (sorted) are reported or mended here.
Program parse_program(const std::string& file, const std::string& source,
                      std::vector<Diagnostic>& diagnostics);

// The type a name has by its suffix, or by the DEF type of its first letter.
Type type_of_name(const Program& program, const std::string& name);

}  // namespace basic
