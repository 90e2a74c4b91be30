// TIMER: whole ticks of 1/18.2 s since midnight, TIMER(accuracy), and error 5.
#include <cmath>
#include <limits>

#include "fake_clock.h"

namespace {

using TimerTest = FakeClockTest;

struct TimerCase {
    const char* name;
    int32_t clock_base;  // timer_clock_base
    int32_t day_ms;      // timer_day_ms
    int64_t now;         // clock_ms
    // When false, the accuracy is not looked at, so the 0 in those rows is only a filler; when
    // true, an accuracy of 0 raises error 5.
    bool given;
    double accuracy;
    double expected;
};

TEST_F(TimerTest, ReadsWholeTicksSinceMidnight) {
    // The time of day is now - clock_base + day_ms, wrapped at 86400000 ms. One second is 18.2
    // ticks, which rounds to 18, and 18 / 18.2 is 0.989011. In the low word row the clock counts
    // as 2000, so 2000 + 1000 = 3000 ms, or 54.6 ticks, which rounds to 55.
    const TimerCase cases[] = {
        {"midnight", 0, 0, 0, false, 0, 0},
        {"one second after midnight: 18 ticks", 0, 0, 1000, false, 0, 0.989011f},
        {"2.5 s: 45 ticks in extended arithmetic (46 in double)", 0, 0, 2500, false, 0,
         static_cast<float>(45 / 18.2L)},
        {"a millisecond before midnight", 0, 86399000, 999, false, 0, 86400},
        {"past midnight the day starts again", 0, 86399000, 2000, false, 0, 0.989011f},
        {"base taken later than process start", 5000, 3600000, 6000, false, 0,
         static_cast<float>(65538 / 18.2L)},  // 3601 s
        {"clock's low word wraps past the base", -1000, 0, (int64_t{1} << 32) + 2000, false, 0,
         static_cast<float>(55 / 18.2L)},
        {"TIMER(.001) reads milliseconds", 0, 0, 12345, true, 0.001, 12.345},
        {"TIMER(1) reads whole seconds", 0, 0, 1500, true, 1, 2},
        {"TIMER(1) ties to even", 0, 0, 2500, true, 1, 2},
    };
    for (const TimerCase& c : cases) {
        timer_clock_base = c.clock_base;
        timer_day_ms = c.day_ms;
        now_ms = c.now;
        // The tolerance is finer than the spacing of singles at these values, so the casts to
        // float in the table matter: without an accuracy the result is already rounded to single.
        EXPECT_NEAR(timer_value(c.accuracy, c.given), c.expected, 1e-9) << c.name;
    }
}

TEST_F(TimerTest, IsAlwaysAWholeNumberOfTicks) {
    timer_clock_base = 0;
    timer_day_ms = 0;
    // A tick lasts about 55 ms, so steps of 7 ms sample every tick several times, at varying
    // distances from its edges.
    for (now_ms = 0; now_ms < 100000; now_ms += 7) {
        float t = static_cast<float>(timer_value(0, false));
        long double ticks = t * 18.2L;
        ASSERT_NEAR(static_cast<double>(ticks), std::nearbyint(static_cast<double>(ticks)), 2e-3)
            << now_ms << " ms";
        // Rounding to the nearest tick is off by at most half a tick, 1 / 36.4 = 0.02747 s.
        ASSERT_NEAR(t, now_ms / 1000.0, 0.0275) << now_ms << " ms";
    }
}

TEST_F(TimerTest, AccuracyOfZeroOrLessIsAnIllegalFunctionCall) {
    const double accuracies[] = {0, -1, std::numeric_limits<double>::quiet_NaN()};
    now_ms = 5000;
    for (double accuracy : accuracies) {
        errors_reset_for_tests();
        EXPECT_EQ(timer_value(accuracy, true), 0) << accuracy;
        EXPECT_EQ(pending_error, 5) << accuracy;
    }
}

TEST_F(TimerTest, PendingErrorGivesZero) {
    now_ms = 5000;
    runtime_error(6);
    EXPECT_EQ(timer_value(0, false), 0);
    EXPECT_EQ(pending_error, 6);
}

}  // namespace
