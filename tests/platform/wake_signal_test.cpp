// WakeSignal: a sleeper wakes on a notify, never misses one made before it sleeps, and
// otherwise gives up after its timeout.
#include "platform/wake_signal.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// Tests a counter-based wake: the sleeper reads count(), then waits for it to differ from that
// value or for the timeout. Elapsed time tells the two endings apart, with limits far below the
// 5000 ms timeout so that a slow machine still passes.
double ms_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

TEST(WakeSignal, NotifyWakesASleeperLongBeforeItsTimeout) {
    WakeSignal signal;
    const uint32_t seen = signal.count();
    const auto start = Clock::now();
    std::thread notifier([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        signal.notify();
    });
    while (signal.count() == seen && ms_since(start) < 5000) signal.wait_for_change(seen, 5000);
    notifier.join();
    EXPECT_NE(signal.count(), seen);
    EXPECT_LT(ms_since(start), 2000.0);
}

TEST(WakeSignal, ANotifyBeforeTheSleepIsNotLost) {
    WakeSignal signal;
    // Read before the notify, so the wait is handed an outdated count and must return at once. A
    // count read afterwards would leave nothing to wake it for 5000 ms.
    const uint32_t seen = signal.count();
    signal.notify();
    const auto start = Clock::now();
    signal.wait_for_change(seen, 5000);
    EXPECT_LT(ms_since(start), 1000.0);
}

TEST(WakeSignal, WithoutANotifyTheTimeoutEndsTheSleep) {
    WakeSignal signal;
    const auto start = Clock::now();
    signal.wait_for_change(signal.count(), 50);
    // Accepts a wake up to 5 ms early.
    EXPECT_GE(ms_since(start), 45.0);
    EXPECT_LT(ms_since(start), 2000.0);
}

}  // namespace
