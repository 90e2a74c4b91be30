// The clock and the sleep that TIMER and the timed waits read through one seam.
#include "numbers/private/clock_seam.h"

#include "host/control.h"
#include "platform/platform.h"

namespace {
constexpr int32_t kDueCheckpointSleepMs = 9;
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

void numbers_wait_ms(int32_t ms) {
    if (sleeper) {
        sleeper(ms);
        return;
    }
    // Read before looking, so that a wake-up in between ends the sleep at once.
    const uint32_t seen = program_wake.count();
    // A checkpoint already due (one the statement frame holds back) is looked at again after
    // a short sleep, as the delay did before it slept in one go.
    if (checkpoint_needed.load(std::memory_order_acquire)) {
        sleep_ms(ms < kDueCheckpointSleepMs ? ms : kDueCheckpointSleepMs);
        return;
    }
    program_wake.wait_for_change(seen, ms);
}

void set_numbers_clock_for_tests(NumbersClockSource clock, NumbersSleeper sleep) {
    clock_source = clock;
    sleeper = sleep;
}
