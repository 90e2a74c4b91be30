// The error handler of ON ERROR GOTO and its RESUME.
#include "program/error_trap.h"

#include "errors/errors.h"
#include "host/control.h"
#include "program/frame.h"

// Hands a pending error to the program's own handler by moving it out of pending_error into the
// saved number, line and statement. The checkpoint does this and sets in_handler. Until
// error_resume or error_handler_off clears that flag, a further error takes the ordinary way.
int32_t error_handler_set = 0;
int32_t error_number = 0;
int32_t error_basic_line = 0;

namespace {
constexpr int32_t kResumeWithoutError = 20;
bool in_handler = false;
int32_t failed_statement = 0;
}  // namespace

bool error_trap_checkpoint(int32_t line, int32_t basic_line, int32_t statement) {
    if (pending_error && error_handler_set && !in_handler) {
        error_number = pending_error;
        error_basic_line = basic_line;
        failed_statement = statement;
        in_handler = true;
        // Cleared before the checkpoint below, which would otherwise show the dialog for an error
        // the handler has taken.
        pending_error = 0;
        statement_checkpoint(line, 0, nullptr);  // pause and shutdown still apply
        return true;
    }
    statement_checkpoint(line, 0, nullptr);
    return false;
}

int32_t error_resume() {
    if (!in_handler) {
        runtime_error(kResumeWithoutError);
        return 0;
    }
    in_handler = false;
    return failed_statement;
}

void error_handler_off(int32_t line) {
    error_handler_set = 0;
    if (in_handler && error_number) {
        in_handler = false;
        // Raised again because pending_error was cleared when the handler took the error.
        runtime_error(error_number);
        checkpoint_needed.store(1, std::memory_order_relaxed);
        statement_checkpoint(line, 0, nullptr);
    }
}

void error_trap_reset() {
    error_handler_set = error_number = error_basic_line = 0;
    in_handler = false;
    failed_statement = 0;
}
