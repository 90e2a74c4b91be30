// A translated routine that raises errors chosen by its command line, for the dialog tests:
//   continue  - error 5, then two errors in one statement (9 and 13), error 42, error 300
//   critical  - the critical error 504
//   wait      - no error: waits in a timed delay until the window is closed
#include "errors/errors.h"
#include "host/host.h"
#include "numbers/numbers.h"
#include "program/frame.h"
#include "program/statements.h"
#include "strings/strings.h"
#include "tests/programs/command_line.h"

namespace {

void error_demo_routine() {
    routine_entry();
    const int32_t mark = temp_top;
    checkpoint_if_needed(1);
    PrintStatement(mark).text("Error demonstration").end_line();
    checkpoint_if_needed(1);

    checkpoint_if_needed(2);
    if (command_is(mark, "critical")) runtime_error(504);
    checkpoint_if_needed(2);
    if (command_is(mark, "continue")) {
        checkpoint_if_needed(3);
        PrintStatement(mark).item(string_chr(256)).end_line();
        checkpoint_if_needed(3);
        checkpoint_if_needed(4);
        array_index_check(4, 4);
        runtime_error(13);
        checkpoint_if_needed(4);
        checkpoint_if_needed(5);
        runtime_error(42);
        checkpoint_if_needed(5);
        checkpoint_if_needed(6);
        runtime_error(300);
        checkpoint_if_needed(6);
    }
    for (;;) {
        checkpoint_if_needed(7);
        delay_seconds(0.05);
        checkpoint_if_needed(7);
    }
}

}  // namespace

int main(int argc, char** argv) { return run_program(argc, argv, error_demo_routine); }
