// Everything a translated BASIC program includes: the runtime's statements and functions, and
// the frame macros that bracket every line and statement. The routine defines `mark`, the
// temporary-string mark saved on entry.
#pragma once

#include <cmath>
#include <cstdint>

#include "console/console.h"
#include "errors/errors.h"
#include "files/files.h"
#include "host/host.h"
#include "host/low_memory.h"
#include "numbers/math_functions.h"
#include "numbers/numbers.h"
#include "program/arrays.h"
#include "program/control_stacks.h"
#include "program/error_trap.h"
#include "program/file_statements.h"
#include "program/frame.h"
#include "program/print_using_statements.h"
#include "program/statements.h"
#include "strings/strings.h"

// The start of a source line and the end of each statement: one test of the flag.
#define LINE(n) checkpoint_if_needed(n)
#define END_STATEMENT(n) checkpoint_if_needed(n)
// IF ... THEN: temporaries are released with the condition carried through, and an error
// raised by the condition counts as true once the dialog has been continued.
#define IF_TRUE(n, condition) \
    if ((string_release_temps(mark, (condition)) != 0 || pending_error) && (END_STATEMENT(n), true))
#define IF_THEN(n, condition, label) \
    IF_TRUE(n, condition) goto label
// A statement of a program with ON ERROR: a trapped error jumps to the handler.
#define END_TRAPPED(n, basic_line, statement)                                                 \
    if (checkpoint_needed.load(std::memory_order_relaxed) &&                                   \
        error_trap_checkpoint(n, basic_line, statement))                                       \
    goto error_handler

// A numeric statement with no visible effect before its store.
template <class T>
inline void store_number(T* target, T value) {
    if (!pending_error) *target = value;
}
inline void store_string(string_desc* target, string_desc* value) {
    if (!pending_error) string_assign(target, value);
}
// Truth value of a condition, as BASIC numbers.
inline long double truth_value(bool condition) { return condition ? -1 : 0; }
