// The TIMER base taken at start-up and the BIOS tick count, kept fresh for its readers.
#include <ctime>

#include "host/control.h"
#include "host/host.h"
#include "host/low_memory.h"
#include "platform/platform.h"

void take_timer_base() {
    std::time_t now = std::time(nullptr);
    if (now != static_cast<std::time_t>(-1)) {
        // Spin without sleeping so that start-up continues right at a new second.
        const std::time_t start = now;
        while ((now = std::time(nullptr)) == start) {
        }
    } else {
        now = 0;
    }
    timer_clock_base = static_cast<int32_t>(static_cast<uint32_t>(clock_ms()));
    std::tm local{};
    if (localtime_r(&now, &local)) {
        timer_day_ms = (local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) * 1000;
    } else {
        timer_day_ms = 0;
    }
}

void update_bios_tick_count(int64_t now_ms) {
    uint32_t ms = static_cast<uint32_t>(now_ms) - static_cast<uint32_t>(timer_clock_base) +
                  static_cast<uint32_t>(timer_day_ms);
    ms %= 86400000u;
    // 18.2 ticks a second: the double constant 0.0182 times ms in extended precision, truncated.
    auto ticks = static_cast<uint32_t>(static_cast<long double>(ms) * static_cast<long double>(0.0182));
    low_memory[kBiosTickCount] = static_cast<uint8_t>(ticks);
    low_memory[kBiosTickCount + 1] = static_cast<uint8_t>(ticks >> 8);
    low_memory[kBiosTickCount + 2] = static_cast<uint8_t>(ticks >> 16);
}

uint32_t read_bios_tick_count() {
    update_bios_tick_count(clock_ms());
    return low_memory[kBiosTickCount] | (low_memory[kBiosTickCount + 1] << 8) |
           (uint32_t(low_memory[kBiosTickCount + 2]) << 16);
}
