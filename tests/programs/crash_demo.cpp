// A translated routine that crashes on request, for the tests that every way out gives the
// terminal back. It shows a screen and polls the keys: s makes an invalid memory access on the
// program thread, a calls abort().
#include <cstdint>
#include <cstdlib>

#include "console/console.h"
#include "host/host.h"
#include "input/keyboard.h"
#include "platform/platform.h"
#include "program/frame.h"
#include "program/statements.h"
#include "strings/strings.h"

namespace {

// An aligned address in the never-mapped first page, read through a volatile so that neither
// the compiler nor the undefined-behaviour checks see the access coming.
volatile uintptr_t invalid_address = 16;

void crash_routine() {
    routine_entry();
    const int32_t mark = temp_top;
    checkpoint_if_needed(1);
    clear_screen(0, 0, 0);
    checkpoint_if_needed(2);
    PrintStatement(mark).text("Crash demonstration: s for an invalid access, a for abort").end_line();
    for (;;) {
        checkpoint_if_needed(3);
        string_desc* key = read_key();
        const bool invalid_access = string_equal(key, string_from_text("s")) != 0;
        const bool abort_now = string_equal(key, string_from_text("a")) != 0;
        string_release_temps(mark, 0);
        if (invalid_access) *reinterpret_cast<volatile int*>(invalid_address) = 1;
        if (abort_now) std::abort();
        sleep_ms(10);
    }
}

}  // namespace

int main(int argc, char** argv) { return run_program(argc, argv, crash_routine); }
