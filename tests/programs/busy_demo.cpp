// A translated routine that keeps its thread busy inside the runtime, for the shutdown tests;
// chosen by its command line, after it has printed "Busy" on row 1:
//   bell  - PRINT STRING$(30000, 7): one print call that pauses 250 ms per bell, for hours
//   spin  - a loop of string functions that never reaches a statement checkpoint
//   input - an ordinary INPUT, where the program thread parks as usual
//   delay - the cursor hidden, then a timed delay of an hour: nothing on the screen changes
//   locks - the cursor hidden; every 20 ms a look at the Caps Lock bit of the BIOS shift byte,
//           and row 2 says "Caps Lock on" or "Caps Lock off" whenever it turns
#include <atomic>

#include "console/console.h"
#include "host/host.h"
#include "host/low_memory.h"
#include "numbers/numbers.h"
#include "program/frame.h"
#include "program/statements.h"
#include "strings/strings.h"
#include "tests/programs/command_line.h"

namespace {

void spin_in_string_functions(int32_t mark) {
    for (;;) string_release_temps(mark, string_len(string_ucase(string_fill(200, 'a'))));
}

// Only the program thread wakes while the lock stays as it is: the page does not change.
[[noreturn]] void show_caps_lock_turns(int32_t mark) {
    locate_cursor(0, 0, 0, 0, 0, 4);
    int shown = -1;
    for (;;) {
        checkpoint_if_needed(4);
        const uint8_t flags =
            std::atomic_ref<uint8_t>(low_memory[0x417]).load(std::memory_order_relaxed);
        const int caps = (flags & 0x40) != 0;
        if (caps != shown) {
            locate_cursor(2, 1, 0, 0, 0, 3);
            PrintStatement(mark).text(caps ? "Caps Lock on " : "Caps Lock off").end_line();
            shown = caps;
        }
        delay_seconds(0.02);
    }
}

void busy_demo_routine() {
    routine_entry();
    const int32_t mark = temp_top;
    checkpoint_if_needed(1);
    PrintStatement(mark).text("Busy").end_line();
    checkpoint_if_needed(2);
    if (command_is(mark, "bell")) {
        PrintStatement(mark).item(string_fill(30000, 7)).end_line();
    }
    if (command_is(mark, "spin")) {
        spin_in_string_functions(mark);
    }
    if (command_is(mark, "delay")) {
        locate_cursor(0, 0, 0, 0, 0, 4);
        checkpoint_if_needed(3);
        delay_seconds(3600);
    }
    if (command_is(mark, "locks")) {
        show_caps_lock_turns(mark);
    }
    string_desc* answer = new_string_variable();
    for (;;) {
        checkpoint_if_needed(3);
        input_string_variable(answer, mark);
    }
}

}  // namespace

int main(int argc, char** argv) { return run_program(argc, argv, busy_demo_routine); }
