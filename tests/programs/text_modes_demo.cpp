// A translated routine that shows a screen in another text mode, by its command line: 40 sets
// WIDTH 40 (40 x 25), 43 WIDTH 80, 43 and 50 WIDTH 80, 50. Its corners are marked, then it ENDs.
#include <string>

#include "console/console.h"
#include "host/control.h"
#include "host/host.h"
#include "program/frame.h"
#include "program/statements.h"
#include "strings/strings.h"
#include "tests/programs/command_line.h"

namespace {

void text_modes_routine() {
    routine_entry();
    const int32_t mark = temp_top;
    int32_t columns = 80, rows = 25;
    if (command_is(mark, "40")) columns = 40;
    if (command_is(mark, "43")) rows = 43;
    if (command_is(mark, "50")) rows = 50;
    checkpoint_if_needed(1);
    set_width(0, columns, rows, 3);
    checkpoint_if_needed(2);
    set_colors(14, 1, 0, 3);
    checkpoint_if_needed(3);
    PrintStatement(mark).text("Top left");
    checkpoint_if_needed(4);
    locate_cursor(1, columns - 4, 0, 0, 0, 3);
    checkpoint_if_needed(4);
    PrintStatement(mark).text("right");
    checkpoint_if_needed(5);
    set_colors(15, 0, 0, 3);
    checkpoint_if_needed(6);
    locate_cursor(rows - 1, 1, 0, 0, 0, 3);
    checkpoint_if_needed(6);
    const std::string bottom =
        "Row " + std::to_string(rows - 1) + " of " + std::to_string(columns) + " x " +
        std::to_string(rows);
    PrintStatement(mark).text(bottom.c_str());
    checkpoint_if_needed(7);
    end_program();
}

}  // namespace

int main(int argc, char** argv) { return run_program(argc, argv, text_modes_routine); }
