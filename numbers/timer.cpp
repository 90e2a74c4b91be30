// TIMER: seconds since midnight in whole ticks of 1/18.2 second or of a given accuracy.
#include "errors/errors.h"
#include "host/control.h"
#include "numbers/numbers.h"
#include "numbers/private/clock_seam.h"

namespace {

constexpr uint32_t kDayMs = 86400000;
// The PC timer's rate: 1,193,182 Hz / 65,536, as classic BASIC rounds it.
constexpr double kTicksPerSecond = 18.2;

// Milliseconds since local midnight: the clock's low word against the start-up base, in 32-bit
// unsigned arithmetic as the BIOS tick count is kept, folded into one day.
uint32_t day_ms() {
    uint32_t clock_low = static_cast<uint32_t>(numbers_clock_ms());
    uint32_t ms =
        clock_low - static_cast<uint32_t>(timer_clock_base) + static_cast<uint32_t>(timer_day_ms);
    return ms % kDayMs;
}

}  // namespace

// TIMER, TIMER(accuracy): the arithmetic runs in extended precision, as the floating-point unit
// does it, so 2.5 s reads 45 ticks and not the 46 that double arithmetic gives.
double timer_value(double accuracy, bool given) {
    if (pending_error) return 0;
    if (given && !(accuracy > 0)) {
        runtime_error(5);
        return 0;
    }
    long double seconds = static_cast<double>(day_ms()) / 1000.0;
    long double factor = given ? 1.0L / accuracy : kTicksPerSecond;
    long double ticks = static_cast<long double>(round_to_int64(seconds * factor));
    long double result = ticks / factor;
    if (!given) return static_cast<float>(result);
    return static_cast<double>(result);
}
