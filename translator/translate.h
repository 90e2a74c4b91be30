// From BASIC source to C++ text: read, check, write. Errors are returned, each with its place.
#pragma once

#include <string>
#include <vector>

#include "translator/parser.h"

namespace basic {

struct Translation {
    std::string cpp;                      // empty when there were errors
    std::vector<Diagnostic> diagnostics;  // errors and warnings in source order
    bool ok = false;
};

Translation translate(const std::string& file, const std::string& source, bool with_main = true);

// "prog.bas:LINE:COLUMN: error: message"
std::string format_diagnostic(const std::string& file, const Diagnostic& d);

}  // namespace basic
