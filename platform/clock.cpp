// Monotonic milliseconds since process start, sleeps and process exit.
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

void sleep_ms(int32_t ms) {
    if (ms <= 0) {
        std::this_thread::yield();
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void process_exit(int code) { _exit(code); }

std::string executable_path() {
    char buffer[65536];
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return {};
    return std::string(buffer, static_cast<size_t>(n));
}
