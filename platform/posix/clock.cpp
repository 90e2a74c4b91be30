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

namespace {
// Written once by start-up before the other threads run; read by process_exit on any thread.
void (*exit_cleanup)() = nullptr;
}  // namespace

void set_exit_cleanup(void (*cleanup)()) { exit_cleanup = cleanup; }

void process_exit(int code) {
    if (exit_cleanup) exit_cleanup();
    _exit(code);
}

std::string executable_path() {
    char buffer[65536];
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return {};
    return std::string(buffer, static_cast<size_t>(n));
}
