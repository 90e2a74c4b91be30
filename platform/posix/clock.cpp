// Monotonic milliseconds since process start, the wall clock's second, sleeps and process exit.
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/platform.h"

namespace {
// Taken during static initialisation, before main runs.
const auto process_start = std::chrono::steady_clock::now();
}

int64_t clock_ms() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now() - process_start)
        .count();
}

namespace {
int64_t floor_div(int64_t value, int64_t divisor) {
    const int64_t quotient = value / divisor;
    return (value % divisor < 0) ? quotient - 1 : quotient;
}
}  // namespace

bool read_wall_clock_second(WallClockSecond* second) {
    constexpr int64_t kNsPerMs = 1000000;
    // A pair more than this far apart was interrupted (the thread was descheduled between the
    // readings), so its middle may be milliseconds off the monotonic reading: read again.
    constexpr int64_t kTightPairNs = 100000;
    constexpr int kTightAttempts = 1000;
    for (int attempt = 0;; ++attempt) {
        // The monotonic reading lies between the two wall-clock readings, a few tens of
        // nanoseconds apart: their middle is the wall time at that reading. A second that
        // changes between them leaves no single second to report, so read again.
        timespec before{}, after{};
        if (clock_gettime(CLOCK_REALTIME, &before) != 0) return false;
        const auto now = std::chrono::steady_clock::now();
        if (clock_gettime(CLOCK_REALTIME, &after) != 0) return false;
        if (before.tv_sec != after.tv_sec) continue;
        if (after.tv_nsec - before.tv_nsec > kTightPairNs && attempt < kTightAttempts) continue;
        const int64_t into_second_ns = (int64_t{before.tv_nsec} + after.tv_nsec) / 2;
        const int64_t since_start_ns =
            std::chrono::duration_cast<std::chrono::nanoseconds>(now - process_start).count();
        second->epoch_seconds = before.tv_sec;
        // Rounded down as clock_ms() rounds, also below zero.
        second->started_at_ms = floor_div(since_start_ns - into_second_ns, kNsPerMs);
        return true;
    }
}

void sleep_ms(int32_t ms) {
    if (ms <= 0) {
        std::this_thread::yield();
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

namespace {
// Written by start-up before the other threads run; read by process_exit on any thread.
constexpr int kMostCleanups = 4;
void (*exit_cleanups[kMostCleanups])() = {};
}  // namespace

void set_exit_cleanup(void (*cleanup)()) {
    for (auto& slot : exit_cleanups) {
        if (slot == cleanup) return;
        if (!slot) {
            slot = cleanup;
            return;
        }
    }
}

void process_exit(int code) {
    for (auto* cleanup : exit_cleanups) {
        if (cleanup) cleanup();
    }
    _exit(code);
}

std::string executable_path() {
    char buffer[65536];
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return {};
    return std::string(buffer, static_cast<size_t>(n));
}
