// The statement checkpoint, the array bounds check and the routine's entry steps.
#include "program/frame.h"

#include <csignal>

#include "errors/errors.h"
#include "files/files.h"
#include "platform/platform.h"

// Lets the program thread pause, end or report an error at a statement boundary, and prepares the
// thread before the routine's first statement. A checkpoint waits out a pause before it shows a
// pending error. While suppressed it returns without touching its flag, so the request stays for a
// later checkpoint.
int32_t checkpoint_suppressed = 0;

void statement_checkpoint(int32_t line, int32_t include_line, const char* include_file) {
    if (checkpoint_suppressed) return;
    // Cleared before the states are read, so a request arriving later sets it afresh.
    checkpoint_needed.store(0, std::memory_order_relaxed);
    while (program_paused.load(std::memory_order_relaxed) ||
           exit_in_progress.load(std::memory_order_relaxed)) {
        if (exit_in_progress.load(std::memory_order_acquire)) halt_program_thread();
        sleep_ms(10);
    }
    if (pending_error == 0) return;
    error_line = line;
    error_include_line = include_line;
    error_include_file = include_file;
    error_dialog();
}

uint32_t array_index_check(uint32_t offset, uint32_t count) {
    if (offset < count) return offset;
    runtime_error(9);
    return 0;
}

namespace {

void on_floating_point_exception(int) { runtime_error(11); }

bool entered_before = false;

}  // namespace

void routine_entry() {
    if (!entered_before) set_extended_precision();
    entered_before = true;
    std::signal(SIGFPE, on_floating_point_exception);
    chain_check();
}
