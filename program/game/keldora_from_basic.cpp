// The game's routine as the translator writes it from program/keldora.bas, and the two views
// into its variables that the tests use.
#include "program/basic.h"
#include "program/keldora.h"

namespace basic_program {
void routine();
extern bool variables_made;
extern basic_array* s_array;  // S(): the secret number's digits in elements 1 to 3
}  // namespace basic_program

void keldora_routine() { basic_program::routine(); }

int keldora_secret_number() {
    if (!basic_program::variables_made || !basic_program::s_array->elements) return 0;
    const float* digits = static_cast<const float*>(basic_program::s_array->elements);
    return static_cast<int>(digits[1] * 100 + digits[2] * 10 + digits[3]);
}

void keldora_reset_for_tests() {
    basic_program::variables_made = false;
    control_stacks_reset();
}
