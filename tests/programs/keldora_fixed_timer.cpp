// KELDORA with TIMER starting at one fixed moment, so every run picks the same secret number:
// the tests that hold the terminal's screens against the window's play the same game in both.
#include "host/control.h"
#include "host/host.h"
#include "numbers/private/clock_seam.h"
#include "platform/platform.h"
#include "program/keldora.h"

namespace {

// 10:00:00 local time; the number it seeds loses the fixed guesses of the tests.
constexpr uint32_t kStartDayMs = 36000000;

// The clock runs as usual, but from a start that TIMER reads as kStartDayMs. TIMER reads
// clock - timer_clock_base + timer_day_ms, both taken before the program thread starts.
int64_t clock_from_fixed_start() {
    static const int64_t first_ms = clock_ms();
    const uint32_t start = static_cast<uint32_t>(timer_clock_base) -
                           static_cast<uint32_t>(timer_day_ms) + kStartDayMs;
    return static_cast<int64_t>(start) + (clock_ms() - first_ms);
}

}  // namespace

int main(int argc, char** argv) {
    set_numbers_clock_for_tests(clock_from_fixed_start, nullptr);
    return run_program(argc, argv, keldora_routine);
}
