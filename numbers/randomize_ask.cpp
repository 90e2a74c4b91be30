// RANDOMIZE without a value: asks the user for the seed with INPUT's line editor.
#include "console/console.h"
#include "errors/errors.h"
#include "host/control.h"
#include "input/input.h"
#include "numbers/numbers.h"
#include "strings/strings.h"

// Prints the prompt, reads one INTEGER and puts it above the state's low byte, which stays.
void ask_random_seed() {
    if (pending_error) return;
    print_text(string_from_text("Random-number seed (-32768 to 32767)? "), 0);
    int16_t seed = 0;
    input_targets[1] = &seed;
    input_types[1] = 16;  // a signed 16-bit integer
    input_line(1, 1);
    if (exit_in_progress.load(std::memory_order_acquire) || pending_error) return;
    const uint32_t value = static_cast<uint16_t>(seed);
    rnd_state = (value << 8) | (rnd_state & 0xFF);
}
