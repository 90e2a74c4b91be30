// Checks a parsed program before C++ is written: types of every expression, arguments of the
// built-in functions, jump targets, and the pairing of FOR with NEXT and WHILE with WEND.
#pragma once

#include <vector>

#include "translator/parser.h"

namespace basic {

void check_program(Program& program, std::vector<Diagnostic>& diagnostics);

// The statements of a program in source order, IF branches included.
std::vector<Statement*> all_statements(Program& program);

}  // namespace basic
