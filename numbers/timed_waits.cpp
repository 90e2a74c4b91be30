// The delay statement and the loop-rate limiter: waits that sleep and serve checkpoints.
#include <cstdint>

#include "errors/errors.h"
#include "numbers/numbers.h"
#include "numbers/private/clock_seam.h"
#include "program/frame.h"

namespace {

// The loop-rate limiter sleeps in slices this long, so stop requests and errors are served
// within ~9 ms.
constexpr int32_t kSliceMs = 9;
// The delay statement sleeps until its end or until the program thread is woken (every wake-up
// source notifies program_wake), with this bound as a safety net.
constexpr int32_t kLongestWaitMs = 60000;
// A remainder below this is slept in one go.
constexpr int32_t kLastSleepBelowMs = 10;
constexpr double kLongestDelaySeconds = 2147483.647;  // 2^31 - 1 ms
constexpr double kLongestPeriodMs = 60000;
// A limiter pass later than this starts a new cadence instead of catching up.
constexpr double kLateAfterMs = 32;

// One step toward the end of a wait with `remaining_ms` left; true when that step ends it. A
// short remainder is slept in one go. Otherwise the limiter sleeps one slice, while the delay
// sleeps to the end in one wait that a key, a pause or the shutdown cuts short (so a program
// waiting for seconds costs no wake-ups); either way the checkpoint follows.
enum class Step { Slice, Wakeable };

bool step_toward(double remaining_ms, Step step) {
    int32_t ms = static_cast<int32_t>(remaining_ms);
    if (ms == 0) ms = 1;
    if (ms < kLastSleepBelowMs) {
        numbers_sleep_ms(ms);
        return true;
    }
    if (step == Step::Slice) {
        numbers_sleep_ms(kSliceMs);
    } else {
        numbers_wait_ms(ms < kLongestWaitMs ? ms : kLongestWaitMs);
    }
    statement_checkpoint(0, 0, nullptr);
    return false;
}

}  // namespace

double limit_last = 0;

// The delay statement: waits `seconds`; a clock that goes back does not lengthen the wait.
void delay_seconds(double seconds) {
    int64_t start = numbers_clock_ms();
    if (pending_error) return;
    if (!(seconds >= 0 && seconds <= kLongestDelaySeconds)) {
        runtime_error(5);
        return;
    }
    double wait_ms = seconds * 1000;
    int64_t last_elapsed = 0;
    for (;;) {
        int64_t now = numbers_clock_ms();
        int64_t elapsed = now - start;
        if (elapsed < 0) {
            start = now - last_elapsed;
            elapsed = last_elapsed;
        }
        last_elapsed = elapsed;
        if (static_cast<double>(elapsed) >= wait_ms) return;
        if (step_toward(wait_ms - static_cast<double>(elapsed), Step::Wakeable)) return;
    }
}

// The loop-rate limiter, once per loop pass: sleeps until one period after the last paced
// moment, keeping the cadence unless the loop ran more than 32 ms late.
void limit_rate(double rate) {
    if (pending_error) return;
    double period_ms = 1000 / rate;
    if (!(rate > 0) || period_ms > kLongestPeriodMs) {
        runtime_error(5);
        return;
    }
    for (;;) {
        double now = static_cast<double>(numbers_clock_ms());
        if (limit_last == 0 || limit_last > now) {
            limit_last = now;
            return;
        }
        double elapsed = now - limit_last;
        if (elapsed < period_ms) {
            step_toward(period_ms - elapsed, Step::Slice);
            continue;
        }
        bool late = elapsed - period_ms > kLateAfterMs;
        limit_last = late ? now : limit_last + period_ms;
        return;
    }
}
