// The TIMER base found without waiting for the next second: the same TIMER and tick count as a
// base taken by waiting, and the wall clock's own second boundary, over many starts.
#include <gtest/gtest.h>
#include <time.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "host/control.h"
#include "host/host.h"
#include "host/low_memory.h"
#include "platform/platform.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr int64_t kDayMs = 86400000;

// TIMER's milliseconds since midnight at clock value now, as TIMER and the tick count compute it.
int64_t day_ms_at(int64_t now, int32_t clock_base, int32_t day_ms) {
    return (static_cast<uint32_t>(now) - static_cast<uint32_t>(clock_base) +
            static_cast<uint32_t>(day_ms)) %
           kDayMs;
}

// a - b on the day's circle: near midnight 86,399,999 and 0 are 1 ms apart.
int64_t day_distance(int64_t a, int64_t b) {
    int64_t d = (a - b) % kDayMs;
    if (d > kDayMs / 2) d -= kDayMs;
    if (d < -kDayMs / 2) d += kDayMs;
    return d;
}

struct Base {
    int32_t clock_base, day_ms;
};

// Local time as UTC for the test's fixed moments, the zone put back afterwards.
class UtcZone {
  public:
    UtcZone() {
        const char* zone = std::getenv("TZ");
        had_zone_ = zone != nullptr;
        if (had_zone_) saved_ = zone;
        set_environment("TZ", "UTC");
        tzset();
    }
    ~UtcZone() {
        if (had_zone_) {
            set_environment("TZ", saved_.c_str());
        } else {
            set_environment("TZ", nullptr);
        }
        tzset();
    }

  private:
    bool had_zone_ = false;
    std::string saved_;
};

uint32_t ticks_at(int64_t now_ms) {
    update_bios_tick_count(now_ms);
    return low_memory[kBiosTickCount] | (low_memory[kBiosTickCount + 1] << 8) |
           (low_memory[kBiosTickCount + 2] << 16);
}

// A second of the wall clock that began at clock value started_at (before the process when
// negative) gives the readings that waiting for the next second gave: that second began 1000 ms
// later on the clock and one second further on in the day, across midnight too.
TEST(TimerBase, CurrentSecondReadsAsTheNextSecondsBase) {
    UtcZone utc;
    low_memory_clear();
    constexpr int64_t kMidnight = 1798761600;  // 2027-01-01 00:00:00 UTC
    struct Case {
        const char* name;
        int64_t epoch_seconds;
        int64_t started_at_ms;
        int32_t day_ms;  // of the current second
    };
    const Case cases[] = {
        {"10:00:00, second began 400 ms before the process", kMidnight + 36000, -400, 36000000},
        {"began 1 ms before the process", kMidnight + 36000, -1, 36000000},
        {"began as the process started", kMidnight + 36000, 0, 36000000},
        {"began 5 s into the run", kMidnight + 36000, 5000, 36000000},
        {"23:59:59, the next second is midnight", kMidnight - 1, -600, 86399000},
        {"00:00:00", kMidnight, -999, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WallClockSecond second{c.epoch_seconds, c.started_at_ms};
        set_timer_base(&second);
        EXPECT_EQ(timer_day_ms, c.day_ms);
        const Base now{timer_clock_base, timer_day_ms};
        // What the base taken by waiting for the next second held.
        const Base waited{static_cast<int32_t>(c.started_at_ms + 1000),
                          static_cast<int32_t>((c.day_ms + 1000) % kDayMs)};
        for (int64_t after : {0, 1, 999, 1000, 1001, 60000, 86400000, 86401000}) {
            const int64_t clock = c.started_at_ms + 1000 + after;
            ASSERT_EQ(day_ms_at(clock, now.clock_base, now.day_ms),
                      day_ms_at(clock, waited.clock_base, waited.day_ms))
                << after << " ms after the next second";
            timer_clock_base = waited.clock_base;
            timer_day_ms = waited.day_ms;
            const uint32_t waited_ticks = ticks_at(clock);
            timer_clock_base = now.clock_base;
            timer_day_ms = now.day_ms;
            ASSERT_EQ(ticks_at(clock), waited_ticks) << after << " ms after the next second";
        }
    }
}

// Many starts spread over a second, each against the boundary of the next second caught by
// spinning on the wall clock, and against the base that start-up used to take by spinning on
// time() until it changed. time() turns over at a kernel tick after the true boundary, so that
// base is late by a few milliseconds and never early.
TEST(TimerBase, ManyStartsMatchTheWallClocksOwnSecondAndTheSpunBase) {
    constexpr int64_t kSpunLagLimitMs = 100;  // a tick or a few, on a loaded machine
    int compared_seconds = 0;
    for (int attempt = 0; attempt < 8 && compared_seconds < 2; ++attempt) {
        timespec start{};
        clock_gettime(CLOCK_REALTIME, &start);
        std::vector<Base> starts;
        timespec now = start;
        while (now.tv_sec == start.tv_sec && now.tv_nsec < 950000000) {
            take_timer_base();
            starts.push_back({timer_clock_base, timer_day_ms});
            sleep_ms(2);
            clock_gettime(CLOCK_REALTIME, &now);
        }
        if (now.tv_sec != start.tv_sec) continue;  // slept past the boundary: try the next one

        // Spin to the next second: first the wall clock's own turn, then time()'s.
        int64_t boundary_ms = -1;
        bool caught_in_time = false;
        while (boundary_ms < 0) {
            const int64_t clock = clock_ms();
            clock_gettime(CLOCK_REALTIME, &now);
            const int64_t clock_after = clock_ms();
            if (now.tv_sec != start.tv_sec) {
                boundary_ms = clock;
                // Not descheduled across the boundary, nor between the two clocks' readings.
                caught_in_time = now.tv_nsec < 1000000 && clock_after == clock;
            }
        }
        const std::time_t spun_second = now.tv_sec;
        while (std::time(nullptr) < spun_second) {
        }
        const int64_t spun_ms = clock_ms();
        if (!caught_in_time) continue;

        std::tm local{};
        ASSERT_TRUE(localtime_r(&spun_second, &local));
        const int32_t next_day_ms = (local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) * 1000;
        const Base boundary{static_cast<int32_t>(boundary_ms), next_day_ms};
        const Base spun{static_cast<int32_t>(spun_ms), next_day_ms};
        const int64_t probe = clock_ms();
        for (const Base& taken : starts) {
            const int64_t reading = day_ms_at(probe, taken.clock_base, taken.day_ms);
            ASSERT_LE(std::abs(day_distance(
                          reading, day_ms_at(probe, boundary.clock_base, boundary.day_ms))),
                      1)
                << "base " << taken.clock_base << " day " << taken.day_ms;
            const int64_t late = day_distance(reading, day_ms_at(probe, spun.clock_base,
                                                                 spun.day_ms));
            ASSERT_GE(late, -1) << "the spun base cannot be earlier than the second";
            ASSERT_LE(late, kSpunLagLimitMs);
        }
        ++compared_seconds;
        RecordProperty("starts_" + std::to_string(compared_seconds),
                       static_cast<int>(starts.size()));
        RecordProperty("spun_lag_ms_" + std::to_string(compared_seconds),
                       static_cast<int>(spun_ms - boundary_ms));
    }
    // A loaded machine may deschedule the spinner across a boundary now and then, not always.
    EXPECT_GE(compared_seconds, 1) << "the spinning thread missed every boundary";
}

}  // namespace
