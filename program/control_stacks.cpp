// GOSUB's return stack and the stack of open FOR loops.
#include "program/control_stacks.h"

#include <vector>

#include "errors/errors.h"
#include "numbers/math_functions.h"

namespace {

// The two stacks work together: each GOSUB records how many loops were open, and that count is the
// floor below which FOR and NEXT do not search until the matching RETURN. for_start pushes a loop
// only when its body is to run, and for_next steps a loop and returns its number, or 0 when there
// is nothing to repeat. Since GOSUB entries hold depths of the loop stack, both stacks are reset
// together.
constexpr int32_t kNextWithoutFor = 1;
constexpr int32_t kReturnWithoutGosub = 3;
constexpr int32_t kOutOfMemory = 7;

// kind must match the variable's real type, as it decides how the untyped pointer is read and
// written. loop is what for_next returns to repeat the body, so it cannot be 0, which means the
// loop is over.
struct open_loop {
    void* variable;
    number_kind kind;
    int32_t loop;
    long double limit, step;
};

struct gosub_entry {
    int32_t return_point;
    size_t loops_open;  // RETURN closes the loops opened inside the subroutine
};

std::vector<gosub_entry> gosub_stack;
std::vector<open_loop> loop_stack;

long double value_of(const open_loop& l) {
    switch (l.kind) {
        case number_kind::single: return *static_cast<float*>(l.variable);
        case number_kind::double_: return *static_cast<double*>(l.variable);
        case number_kind::integer: return *static_cast<int16_t*>(l.variable);
        case number_kind::long_: return *static_cast<int32_t*>(l.variable);
    }
    return 0;
}

void assign(const open_loop& l, long double value) {
    switch (l.kind) {
        case number_kind::single: *static_cast<float*>(l.variable) = to_single(value); break;
        case number_kind::double_: *static_cast<double*>(l.variable) = to_double(value); break;
        case number_kind::integer: *static_cast<int16_t*>(l.variable) = to_int16(value); break;
        case number_kind::long_: *static_cast<int32_t*>(l.variable) = to_int32(value); break;
    }
}

// A step of 0 is tested like an upward one, so such a loop runs on until the counter is above the
// limit.
bool goes_on(const open_loop& l, long double counter) {
    return l.step < 0 ? !(counter < l.limit) : !(counter > l.limit);
}

// Loops below this index belong to the code that made the newest GOSUB: FOR and NEXT inside the
// subroutine do not reach them.
size_t frame_floor() { return gosub_stack.empty() ? 0 : gosub_stack.back().loops_open; }

}  // namespace

bool gosub_push(int32_t return_point) {
    if (gosub_stack.size() >= static_cast<size_t>(kGosubLimit)) {
        runtime_error(kOutOfMemory);
        return false;
    }
    gosub_stack.push_back({return_point, loop_stack.size()});
    return true;
}

int32_t gosub_pop() {
    if (gosub_stack.empty()) {
        runtime_error(kReturnWithoutGosub);
        return 0;
    }
    const gosub_entry entry = gosub_stack.back();
    gosub_stack.pop_back();
    if (loop_stack.size() > entry.loops_open) loop_stack.resize(entry.loops_open);
    return entry.return_point;
}

bool for_start(void* variable, number_kind kind, int32_t loop, long double start,
               long double limit, long double step) {
    if (pending_error) return true;
    // A FOR on a variable whose loop is still open, as after a GOTO out of it, drops that loop and
    // those inside it, so repeated entries do not pile up.
    for (size_t i = loop_stack.size(); i-- > frame_floor();) {
        if (loop_stack[i].variable == variable) {
            loop_stack.resize(i);
            break;
        }
    }
    // The three values are kept as DOUBLE, as the loop test compares them.
    open_loop l{variable, kind, loop, static_cast<double>(limit), static_cast<double>(step)};
    const long double counter = static_cast<double>(start);
    assign(l, counter);
    // True although no loop was pushed: false is kept for a body that is to be skipped.
    if (pending_error) return true;
    if (!goes_on(l, counter)) return false;
    loop_stack.push_back(l);
    return true;
}

int32_t for_next(void* variable) {
    size_t index = loop_stack.size();
    const size_t floor = frame_floor();
    if (variable) {
        while (index > floor && loop_stack[index - 1].variable != variable) --index;
    }
    if (index <= floor) {
        runtime_error(kNextWithoutFor);
        return 0;
    }
    loop_stack.resize(index);  // NEXT of an outer loop closes the inner ones
    const open_loop& l = loop_stack.back();
    // The counter is read back from the variable, so a change made by the loop's body counts.
    const long double counter = static_cast<double>(value_of(l) + l.step);
    assign(l, counter);
    // The test uses the sum, not the value rounded into the variable. An INTEGER at 32767 with
    // step 1 does not fit any more, and the error closes the loop.
    if (pending_error || !goes_on(l, counter)) {
        loop_stack.pop_back();
        return 0;
    }
    return l.loop;
}

void control_stacks_reset() {
    gosub_stack.clear();
    loop_stack.clear();
}
