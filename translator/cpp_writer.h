// Writes a checked program as C++ on the runtime: one label per BASIC line with the line as a
// comment, the statement frame around every statement, the variables made once on entry.
#pragma once

#include <string>

#include "translator/syntax_tree.h"

namespace basic {

std::string write_cpp(Program& program);

}  // namespace basic
