// Builds the runtime's process-wide state afresh for a test or a benchmark: no error pending,
// control flags at rest, cleared low memory, new string stores, fonts, keyboard and the
// start-up 80 x 25 text screen.
#pragma once

#include "console/console.h"
#include "display/fonts.h"
#include "errors/errors.h"
#include "host/control.h"
#include "host/low_memory.h"
#include "input/keyboard.h"
#include "strings/strings.h"

inline void reset_runtime_for_tests() {
    errors_reset_for_tests();
    control_reset_for_tests();
    low_memory_clear();
    strings_init();
    fonts_and_palettes_init();
    keyboard_init();
    console_init();
}
