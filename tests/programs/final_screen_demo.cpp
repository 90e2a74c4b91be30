// A translated routine that ends at the end prompt with a known screen, for the tests of what the
// window shows when it is covered, minimised, moved or resized. By its command line:
//   (none) - prints the final screen and ENDs
//   storm  - prints numbered lines as fast as it can until a key is pressed, then the same
#include "console/console.h"
#include "host/control.h"
#include "host/host.h"
#include "input/keyboard.h"
#include "program/frame.h"
#include "program/statements.h"
#include "strings/strings.h"
#include "tests/programs/command_line.h"

namespace {

void storm(int32_t mark) {
    float* line = new_single_variable();
    for (;;) {
        checkpoint_if_needed(1);
        PrintStatement(mark).text("Line").number(*line).text("of the storm").end_line();
        checkpoint_if_needed(1);
        *line += 1;
        checkpoint_if_needed(2);
        if (!string_release_temps(mark, string_equal(read_key(), empty_string))) return;
    }
}

// Colours and glyphs on every kind of cell: the screen the tests read back.
void final_screen(int32_t mark) {
    checkpoint_if_needed(3);
    clear_screen(0, 0, 0);
    checkpoint_if_needed(4);
    set_colors(14, 1, 0, 3);
    checkpoint_if_needed(4);
    PrintStatement(mark).text("KELDORA final screen").end_line();
    checkpoint_if_needed(5);
    set_colors(15, 4, 0, 3);
    checkpoint_if_needed(5);
    PrintStatement(mark).text("My number: 0-9 MWmw @ -").end_line();
    checkpoint_if_needed(6);
    set_colors(7, 0, 0, 3);
    checkpoint_if_needed(6);
    PrintStatement(mark).text("The window keeps this screen.").end_line();
}

void final_screen_routine() {
    routine_entry();
    const int32_t mark = temp_top;
    if (command_is(mark, "storm")) {
        storm(mark);
    }
    final_screen(mark);
    checkpoint_if_needed(7);
    end_program();
}

}  // namespace

int main(int argc, char** argv) { return run_program(argc, argv, final_screen_routine); }
