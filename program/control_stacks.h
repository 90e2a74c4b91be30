// GOSUB's return stack and the FOR loops: the run-time halves of the jumps that translated code
// cannot make with a plain goto. Return points and loop numbers are small positive numbers that
// the translated routine hands out and maps back to its labels. Program thread only.
#pragma once

#include <cstdint>

// The kind of a numeric variable, as loops and INPUT see it.
enum class number_kind : int32_t { single, double_, integer, long_ };

// Deepest GOSUB nesting; one more raises error 7 ("Out of memory").
inline constexpr int32_t kGosubLimit = 4096;

// GOSUB: false (with error 7) when the stack is full, so the jump is not made.
bool gosub_push(int32_t return_point);
// RETURN: the return point of the newest GOSUB; 0 with error 3 when there is none.
int32_t gosub_pop();

// FOR variable = start TO limit STEP step. Sets the variable and returns true when the body
// runs; a loop already open on the same variable is closed first. When an error is pending once
// the values are taken, nothing is assigned and true is returned (the body runs).
bool for_start(void* variable, number_kind kind, int32_t loop, long double start,
               long double limit, long double step);
// NEXT variable (null: the newest loop). Steps the loop; returns its number while it goes on,
// 0 when it ends (it is closed) or with error 1 when no open loop has that variable.
int32_t for_next(void* variable);

// Empties both stacks (CLEAR, and tests).
void control_stacks_reset();
