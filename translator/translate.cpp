// The translation pipeline.
#include "translator/translate.h"

#include <algorithm>

#include "translator/checks.h"
#include "translator/cpp_writer.h"

namespace basic {

// The checks run even after parse errors, on whatever lines reached the tree, so one call reports
// both kinds of problem.
Translation translate(const std::string& file, const std::string& source, bool with_main) {
    Translation t;
    Program program = parse_program(file, source, t.diagnostics);
    check_program(program, t.diagnostics);
    // Both passes append to one list, so it is merged by position here; being stable, the sort
    // keeps parse messages ahead of check messages at the same place.
    std::stable_sort(t.diagnostics.begin(), t.diagnostics.end(), [](const Diagnostic& a, const Diagnostic& b) {
        return a.at.line != b.at.line ? a.at.line < b.at.line : a.at.column < b.at.column;
    });
    // Warnings alone, or an empty list, still give ok; a single error leaves cpp empty.
    t.ok = std::none_of(t.diagnostics.begin(), t.diagnostics.end(),
                        [](const Diagnostic& d) { return !d.warning; });
    if (t.ok) t.cpp = write_cpp(program, with_main);
    return t;
}

std::string format_diagnostic(const std::string& file, const Diagnostic& d) {
    return file + ":" + std::to_string(d.at.line) + ":" + std::to_string(d.at.column) +
           (d.warning ? ": warning: " : ": error: ") + d.message;
}

}  // namespace basic
