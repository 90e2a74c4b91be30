// A translated routine for the CHAIN hand-over test: prints COMMAND$ and the current folder as
// the routine entry left them, then waits until the window is closed.
#include <unistd.h>

#include <climits>

#include "host/control.h"
#include "host/host.h"
#include "numbers/numbers.h"
#include "program/frame.h"
#include "program/statements.h"
#include "strings/strings.h"

namespace {

void chain_demo_routine() {
    routine_entry();
    const int32_t mark = temp_top;
    char folder[PATH_MAX] = "";
    if (!getcwd(folder, sizeof folder)) folder[0] = '\0';
    PrintStatement(mark).text("COMMAND$=[").item(command_line).text("]").end_line();
    checkpoint_if_needed(1);
    PrintStatement(mark).text("FOLDER=[").text(folder).text("]").end_line();
    checkpoint_if_needed(2);
    for (;;) {
        checkpoint_if_needed(3);
        delay_seconds(0.05);
        checkpoint_if_needed(3);
    }
}

}  // namespace

int main(int argc, char** argv) { return run_program(argc, argv, chain_demo_routine); }
