// The TIMER base taken at start-up and the BIOS tick count, kept fresh for its readers.
#include <atomic>
#include <ctime>

#include "host/control.h"
#include "host/host.h"
#include "host/low_memory.h"
#include "platform/platform.h"

void set_timer_base(const WallClockSecond* second) {
    // TIMER counts from the first instant of the wall clock's current second, so its readings
    // are those of a base taken at the next second's start, without waiting for it: the clock
    // is the same ms later and the day 1000 ms further on. That instant may lie before the
    // process started; TIMER and the tick count subtract the base in 32-bit unsigned arithmetic,
    // where a negative base reads as the same distance.
    std::time_t now = 0;
    if (second) {
        now = static_cast<std::time_t>(second->epoch_seconds);
        timer_clock_base = static_cast<int32_t>(static_cast<uint32_t>(second->started_at_ms));
    } else {
        timer_clock_base = static_cast<int32_t>(static_cast<uint32_t>(clock_ms()));
    }
    std::tm local{};
    if (localtime_r(&now, &local)) {
        timer_day_ms = (local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) * 1000;
    } else {
        timer_day_ms = 0;
    }
}

void take_timer_base() {
    WallClockSecond second;
    set_timer_base(read_wall_clock_second(&second) ? &second : nullptr);
}

namespace {
// The refresh thread and a reader on the program thread both bring the count up to date.
std::atomic_ref<uint8_t> tick_byte(uint32_t index) {
    return std::atomic_ref<uint8_t>(low_memory[kBiosTickCount + index]);
}
}  // namespace

void update_bios_tick_count(int64_t now_ms) {
    uint32_t ms = static_cast<uint32_t>(now_ms) - static_cast<uint32_t>(timer_clock_base) +
                  static_cast<uint32_t>(timer_day_ms);
    ms %= 86400000u;
    // 18.2 ticks a second: the double constant 0.0182 times ms in extended precision, truncated.
    auto ticks =
        static_cast<uint32_t>(static_cast<long double>(ms) * static_cast<long double>(0.0182));
    for (uint32_t i = 0; i < 3; ++i)
        tick_byte(i).store(uint8_t(ticks >> (8 * i)), std::memory_order_relaxed);
}

uint32_t read_bios_tick_count() {
    update_bios_tick_count(clock_ms());
    uint32_t ticks = 0;
    for (uint32_t i = 0; i < 3; ++i)
        ticks |= uint32_t(tick_byte(i).load(std::memory_order_relaxed)) << (8 * i);
    return ticks;
}
