// Writes a checked program as C++ on the runtime: one label per BASIC line with the line as a
// comment, the statement frame around every statement, the variables made once on entry.
#pragma once

#include <string>

#include "translator/syntax_tree.h"

namespace basic {

// with_main: a main() that runs the routine on the runtime's host; without it the routine is
// basic_program::routine for a program of its own.
std::string write_cpp(Program& program, bool with_main = true);

}  // namespace basic
