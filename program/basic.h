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

// Stores a number into a variable of its type (error 6 when it does not fit); nothing is
// stored once an error is pending.
inline void assign_number(float* target, long double value) {
    const float v = to_single(value);
    if (!pending_error) *target = v;
}
inline void assign_number(double* target, long double value) {
    const double v = to_double(value);
    if (!pending_error) *target = v;
}
inline void assign_number(int16_t* target, long double value) {
    const int16_t v = to_int16(value);
    if (!pending_error) *target = v;
}
inline void assign_number(int32_t* target, long double value) {
    const int32_t v = to_int32(value);
    if (!pending_error) *target = v;
}
inline void assign_string(string_desc* target, string_desc* value) {
    if (!pending_error) string_assign(target, value);
}

// The truth value an IF or WHILE tests: -1 for any value but 0.
inline int32_t condition(long double value) { return value != 0 ? -1 : 0; }

// ON n GOTO/GOSUB: the branch number, 0 (go on) when n is 0 or beyond the list; error 5 for n
// below 0 or above 255.
int32_t on_choice(long double value, int32_t count);

// Storage of a numeric variable of any type, made once and set to 0.
template <class T>
T* new_variable() {
    auto* v = static_cast<T*>(program_alloc(sizeof(T)));
    *v = 0;
    return v;
}

// SWAP of two variables of one type.
template <class T>
void swap_values(T* a, T* b) {
    if (pending_error) return;
    const T t = *a;
    *a = *b;
    *b = t;
}
void swap_values(string_desc* a, string_desc* b);

// PEEK and POKE into low_memory (error 5 outside it); BEEP; FRE.
int32_t basic_peek(long double address);
void basic_poke(long double address, long double value);
void basic_beep();
long double basic_fre();

// A DEF FN string parameter: the function's own copy of the argument, which its body may read
// more than once (string functions consume temporary arguments).
class StringParameter {
  public:
    explicit StringParameter(string_desc* argument) : copy_(string_new(0, false)) {
        string_assign(copy_, argument);
    }
    ~StringParameter() { string_free(copy_); }
    StringParameter(const StringParameter&) = delete;
    StringParameter& operator=(const StringParameter&) = delete;
    operator string_desc*() const { return copy_; }

  private:
    string_desc* copy_;
};
// The result of a string DEF FN: a temporary of its own, so that it outlives the parameters.
string_desc* string_result(string_desc* value);
