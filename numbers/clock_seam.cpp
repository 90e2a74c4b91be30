// The clock and the sleep that TIMER and the timed waits read through one seam.
#include "numbers/private/clock_seam.h"

#include "platform/platform.h"

namespace {
// Set only by tests, before the calls they make on the same thread.
NumbersClockSource clock_source = nullptr;
NumbersSleeper sleeper = nullptr;
}  // namespace

int64_t numbers_clock_ms() { return clock_source ? clock_source() : clock_ms(); }

void numbers_sleep_ms(int32_t ms) {
    if (sleeper) {
        sleeper(ms);
        return;
    }
    sleep_ms(ms);
}

void set_numbers_clock_for_tests(NumbersClockSource clock, NumbersSleeper sleep) {
    clock_source = clock;
    sleeper = sleep;
}
