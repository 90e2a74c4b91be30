// Statement forms of translated code, built from the runtime's operations in BASIC's order.
#include "program/statements.h"

#include "console/console.h"
#include "errors/errors.h"
#include "host/host.h"
#include "host/control.h"
#include "input/input.h"
#include "numbers/numbers.h"
#include "program/frame.h"
#include "strings/strings.h"

// Carries out PRINT, INPUT, STOP, FOR and SINGLE array access as short sequences of runtime calls.
// PRINT and INPUT are built by chained calls that share the global pending_error: once it is set,
// later items and the input itself are skipped, while temporaries are still released back to the
// mark. INPUT collects its targets in the global input_targets and input_types, so a statement
// must add them and run before another INPUT begins. A loop calls start, then test before the
// body, then next and test again.
PrintStatement::PrintStatement(int32_t mark) : mark_(mark), local_(string_new(0, false)) {}

PrintStatement::~PrintStatement() {
    // local_ was made as a non-temporary string, so releasing down to the mark does not cover it
    // and it needs its own free.
    string_free(local_);
    string_release_temps(mark_, 0);
}

void PrintStatement::print_item(string_desc* value) {
    string_assign(local_, value);
    // The copy can itself raise an error; the item is then neither fitted nor printed.
    if (pending_error) return;
    fit_item(local_);
    print_text(local_, 0);
}

PrintStatement& PrintStatement::text(const char* literal) {
    if (!pending_error) print_item(string_from_text(literal));
    return *this;
}

PrintStatement& PrintStatement::number(float value) {
    // The trailing space is joined on before printing, so fit_item gets the number and its space
    // as one piece.
    if (!pending_error) print_item(string_concat(text_of_single(value), string_from_text(" ")));
    return *this;
}

PrintStatement& PrintStatement::item(string_desc* value) {
    if (!pending_error) print_item(value);
    return *this;
}

void PrintStatement::end_line() {
    if (!pending_error) print_text(empty_string, 1);
}

void print_blank_line(int32_t mark) {
    print_text(empty_string, 1);
    string_release_temps(mark, 0);
}

namespace {
constexpr uint32_t kStringTarget = 0x40000000;
constexpr uint32_t kSingleTarget = 0x20000020;

void input_one(void* target, uint32_t type, int32_t mark) {
    print_text(string_from_text("? "), 0);
    input_types[1] = type;
    input_targets[1] = target;
    // The exit flag is tested as soon as input_line returns, before the caller can use the
    // variable.
    input_line(1, 1);
    if (exit_in_progress.load(std::memory_order_acquire)) halt_program_thread();
    string_release_temps(mark, 0);
}
}  // namespace

void input_string_variable(string_desc* variable, int32_t mark) {
    input_one(variable, kStringTarget, mark);
}

void input_single_variable(float* variable, int32_t mark) {
    input_one(variable, kSingleTarget, mark);
}

float* new_single_variable() {
    auto* variable = static_cast<float*>(program_alloc(sizeof(float)));
    *variable = 0.0f;
    return variable;
}

string_desc* new_string_variable() { return string_new(0, false); }

single_array* new_single_array(int32_t lower_bound, int32_t upper_bound) {
    auto* array = static_cast<single_array*>(program_alloc(sizeof(single_array)));
    array->lower_bound = lower_bound;
    // Both bounds are included: 0 to 10 gives 11 elements.
    array->count = static_cast<uint32_t>(upper_bound - lower_bound + 1);
    array->elements = static_cast<float*>(program_alloc(array->count * sizeof(float)));
    for (uint32_t i = 0; i < array->count; ++i) array->elements[i] = 0.0f;
    return array;
}

float& element(single_array* array, float index) {
    int64_t subscript = round_to_int64(index);
    // A subscript below the lower bound wraps to a huge offset: with lower bound 1, subscript 0
    // gives 4294967295, so one unsigned comparison with count can reject both ends.
    uint32_t offset = static_cast<uint32_t>(subscript - array->lower_bound);
    return array->elements[array_index_check(offset, array->count)];
}

void store_element(single_array* array, float index, float value) {
    float& target = element(array, index);
    // After a failed check the reference is to element 0, which an unguarded store would
    // overwrite.
    if (!pending_error) target = value;
}

void for_loop::start(double first, double last, double step_size) {
    counter = first;
    limit = last;
    step = step_size;
}

bool for_loop::test(float* variable) const {
    *variable = static_cast<float>(counter);
    return step < 0 ? !(counter < limit) : !(counter > limit);
}

// Reading the variable back lets an assignment in the body steer the loop, and also rounds the
// counter to SINGLE on every pass.
void for_loop::next(const float* variable) { counter = static_cast<double>(*variable) + step; }

PrintStatement& PrintStatement::number_double(double value) {
    if (!pending_error) print_item(string_concat(text_of_double(value), string_from_text(" ")));
    return *this;
}

PrintStatement& PrintStatement::number_integer(int32_t value) {
    if (!pending_error) print_item(string_concat(text_of_int32(value), string_from_text(" ")));
    return *this;
}

// TAB and SPC make their own spaces (a line end first when needed): no fitting.
PrintStatement& PrintStatement::tab(int32_t column) {
    if (!pending_error) {
        string_desc* spaces = tab_text(column);
        // Building the spaces may raise an error, hence the second test.
        if (!pending_error) print_text(spaces, 0);
    }
    return *this;
}

PrintStatement& PrintStatement::spc(int32_t count) {
    if (!pending_error) {
        string_desc* spaces = spc_text(count);
        if (!pending_error) print_text(spaces, 0);
    }
    return *this;
}

PrintStatement& PrintStatement::comma() {
    if (!pending_error) print_comma_zone();
    return *this;
}

InputStatement& InputStatement::prompt(string_desc* text, bool question) {
    if (!pending_error) {
        print_text(question ? string_concat(text, string_from_text("? ")) : text, 0);
    }
    // Set for both prompt forms, so run() adds no "? " of its own.
    prompted_ = true;
    return *this;
}

InputStatement& InputStatement::add(void* variable, uint32_t type) {
    if (count_ < kMaxInputTargets) {
        // Slots count from 1, so count_ is both the last index used and the number of targets
        // given to input_line.
        ++count_;
        input_targets[count_] = variable;
        input_types[count_] = type;
    }
    return *this;
}

InputStatement& InputStatement::target(float* variable) { return add(variable, kSingleTarget); }
InputStatement& InputStatement::target(double* variable) { return add(variable, kInputFloat | 64); }
InputStatement& InputStatement::target(int16_t* variable) { return add(variable, 16); }
InputStatement& InputStatement::target(int32_t* variable) { return add(variable, 32); }
InputStatement& InputStatement::target(string_desc* variable) {
    return add(variable, kStringTarget);
}
InputStatement& InputStatement::whole_line(string_desc* variable) {
    prompted_ = true;  // LINE INPUT shows no question mark of its own
    return add(variable, kInputString | kInputWholeLine);
}

void InputStatement::run(bool newline) {
    if (!pending_error && count_ > 0) {
        if (!prompted_) print_text(string_from_text("? "), 0);
        input_line(count_, newline ? 1 : 0);
    }
    // Outside the error test, so a requested exit stops the thread even when the input was
    // skipped.
    if (exit_in_progress.load(std::memory_order_acquire)) halt_program_thread();
    string_release_temps(mark_, 0);
}

void stop_program(int32_t basic_line) {
    pending_error = 0;
    // At column 1 the line is already fresh, and a line end would leave a blank one.
    if (cursor_column_query() != 1) print_text(empty_string, 1);
    print_text(string_concat(string_from_text("Break in"), text_of_int32(basic_line)), 1);
    end_program();
}
