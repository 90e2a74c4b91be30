// The delay statement and the loop-rate limiter on a fake clock: the sleeps they make, the
// cadence they keep, the checkpoints they serve and error 5.
#include <limits>
#include <numeric>
#include <vector>

#include "fake_clock.h"

namespace {

using TimedWaitsTest = FakeClockTest;

// NaN compares false with every number, so a range check that only asks whether a value is too
// small or too large lets it through. That is why it is among the illegal arguments of both
// statements.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct DelayCase {
    const char* name;
    double seconds;
    std::vector<int32_t> sleeps;
};

TEST_F(TimedWaitsTest, DelaySleepsToItsEndInOneGo) {
    // A remainder below a millisecond is rounded up, so the wait is not cut short: 12.5 ms sleeps
    // 12, then 1 for the last half, and ends at 13 ms.
    const DelayCase cases[] = {
        {"0 s returns at once", 0, {}},
        {"5 ms is one sleep of the remainder", 0.005, {5}},
        {"0.4 ms still sleeps 1 ms", 0.0004, {1}},
        {"12.5 ms: the whole milliseconds, then the last one", 0.0125, {12, 1}},
        {"50 ms: one sleep", 0.05, {50}},
        {"2.5 s: one sleep", 2.5, {2500}},
        {"90 s: sleeps of a minute at most", 90, {60000, 30000}},
    };
    for (const DelayCase& c : cases) {
        // The list of sleeps and the clock are shared with the fake clock's callbacks, so each
        // case has to start from an empty list and a known time.
        sleeps.clear();
        now_ms = 1000;
        delay_seconds(c.seconds);
        EXPECT_EQ(sleeps, c.sleeps) << c.name;
        EXPECT_EQ(pending_error, 0) << c.name;
    }
}

TEST_F(TimedWaitsTest, DelayServesCheckpointsOnlyBetweenSlices) {
    // Both waits take a single sleep in the table above, yet they differ here: the 5 ms one must
    // leave the flag standing and the 50 ms one must clear it.
    checkpoint_needed = 1;
    delay_seconds(0.005);
    EXPECT_EQ(checkpoint_needed, 1);
    delay_seconds(0.05);
    EXPECT_EQ(checkpoint_needed, 0);
}

TEST_F(TimedWaitsTest, DelayKeepsItsElapsedTimeWhenTheClockGoesBack) {
    // The first sleep is cut short by a key after 10 ms; the clock then jumps back during
    // the second, which is lost; the wait goes on from 10 ms elapsed.
    set_numbers_clock_for_tests([] { return now_ms; },
                                [](int32_t ms) {
                                    // The entry is pushed before the size is tested, so size 1
                                    // means the first sleep. It asks for 30 ms and gets 10,
                                    // leaving 20; the second asks for 20 and gains nothing, so the
                                    // third asks for 20 again and runs in full.
                                    sleeps.push_back(ms);
                                    if (sleeps.size() == 1) now_ms += 10;
                                    else now_ms = sleeps.size() == 2 ? -1000 : now_ms + ms;
                                });
    delay_seconds(0.03);
    EXPECT_EQ(sleeps, (std::vector<int32_t>{30, 20, 20}));
}

TEST_F(TimedWaitsTest, DelayOutOfRangeIsAnIllegalFunctionCall) {
    // 2147483.648 s is 2147483648 ms, one more than an int32_t holds.
    const double cases[] = {-0.001, 2147483.648, kNaN, std::numeric_limits<double>::infinity()};
    for (double seconds : cases) {
        // A pending error makes delay_seconds return without waiting, so without this reset the 5
        // left by one case would let the next one pass untested.
        errors_reset_for_tests();
        delay_seconds(seconds);
        EXPECT_EQ(pending_error, 5) << seconds;
        EXPECT_TRUE(sleeps.empty()) << seconds;
    }
}

struct LimitCase {
    const char* name;
    double last_before;  // limit_last on entry
    int64_t now;
    double rate;
    double last_after;
    int32_t slept_ms;
};

TEST_F(TimedWaitsTest, LimiterKeepsTheCadence) {
    // At rate 10 the period is 100 ms, so the next pass is due at 1100. Up to 32 ms late,
    // limit_last moves to that due time and not to the clock, so lateness does not add up; at 33
    // ms it restarts from the clock. At rate 3 the pass is due at 1333.33, which takes 334 whole
    // milliseconds to reach.
    const LimitCase cases[] = {
        {"first call starts the cadence", 0, 1000, 10, 1000, 0},
        {"clock went back: new cadence", 2000, 1000, 10, 1000, 0},
        {"early: sleeps out the period", 1000, 1000, 10, 1100, 100},
        {"early by 5 ms: one short sleep", 1000, 1095, 10, 1100, 5},
        {"exactly on time", 1000, 1100, 10, 1100, 0},
        {"late by 32 ms: cadence kept", 1000, 1132, 10, 1100, 0},
        {"late by 33 ms: new cadence", 1000, 1133, 10, 1133, 0},
        {"period not a whole number of ms", 1000, 1000, 3, 1000 + 1000.0 / 3, 334},
    };
    for (const LimitCase& c : cases) {
        sleeps.clear();
        limit_last = c.last_before;
        now_ms = c.now;
        limit_rate(c.rate);
        EXPECT_DOUBLE_EQ(limit_last, c.last_after) << c.name;
        EXPECT_EQ(std::accumulate(sleeps.begin(), sleeps.end(), 0), c.slept_ms) << c.name;
        // Only the total is fixed by the table; how it is split is free as long as no single sleep
        // exceeds 9 ms.
        for (int32_t ms : sleeps) EXPECT_LE(ms, 9) << c.name;
    }
}

TEST_F(TimedWaitsTest, LimiterHoldsALoopAtItsRate) {
    now_ms = 5000;
    for (int pass = 0; pass < 20; ++pass) {
        limit_rate(50);
        now_ms += 3;  // the loop body's own work
    }
    // The first call does not wait, and the other 19 each end 20 ms after the one before, taking
    // in the 3 ms of work. The last 3 ms come after the final call, giving 5383.
    EXPECT_EQ(now_ms, 5000 + 19 * 20 + 3);
}

TEST_F(TimedWaitsTest, LimiterRateOutOfRangeIsAnIllegalFunctionCall) {
    // 1.0 / 61 asks for a period of 61 s: a rate above zero can still be too low.
    const double cases[] = {0, -5, kNaN, 1.0 / 61};
    now_ms = 1000;
    for (double rate : cases) {
        errors_reset_for_tests();
        limit_last = 500;
        limit_rate(rate);
        EXPECT_EQ(pending_error, 5) << rate;
        EXPECT_EQ(limit_last, 500) << rate;
        EXPECT_TRUE(sleeps.empty()) << rate;
    }
}

TEST_F(TimedWaitsTest, PendingErrorSkipsTheWaits) {
    runtime_error(6);
    delay_seconds(1);
    limit_last = 1000;
    // With these values and no error the limiter would sleep 100 ms, as in its table, so an empty
    // list shows that the wait was skipped.
    now_ms = 1000;
    limit_rate(10);
    EXPECT_TRUE(sleeps.empty());
    EXPECT_EQ(pending_error, 6);
}

}  // namespace
