// The process on Windows: clock, sleeps, exit, paths, standard streams and threads.
#include <windows.h>
#include <io.h>
#include <mmsystem.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

#include "platform/platform.h"

namespace {
// Taken during static initialisation, before main runs.
const auto process_start = std::chrono::steady_clock::now();

// Windows sleeps in steps of its timer tick, 15.6 ms unless asked for 1 ms: the refresh cycle
// and INPUT's key polls are 1-16 ms sleeps. Asked once, for the whole run.
struct TimerResolution {
    TimerResolution() { timeBeginPeriod(1); }
} timer_resolution;

// Written once by start-up before the other threads run; read by process_exit on any thread.
void (*exit_cleanup)() = nullptr;
}  // namespace

int64_t clock_ms() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now() - process_start)
        .count();
}

void sleep_ms(int32_t ms) { Sleep(ms <= 0 ? 0 : static_cast<DWORD>(ms)); }

void set_exit_cleanup(void (*cleanup)()) { exit_cleanup = cleanup; }

void process_exit(int code) {
    if (exit_cleanup) exit_cleanup();
    std::fflush(stdout);
    std::fflush(stderr);
    // No DLL detach or static destructor runs while the other threads are mid-work.
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(code));
    ExitProcess(static_cast<UINT>(code));
}

void catch_termination_signals(void (*on_signal)(int signal)) {
    // The C runtime turns Ctrl+C and Ctrl+Break of a console into SIGINT and SIGBREAK.
    std::signal(SIGINT, on_signal);
    std::signal(SIGTERM, on_signal);
}

std::string executable_path() {
    static char buffer[65536];
    const DWORD n = GetModuleFileNameA(nullptr, buffer, sizeof buffer);
    if (n == 0 || n >= sizeof buffer) return {};
    return std::string(buffer, n);
}

bool change_directory(const std::string& path) {
    return !path.empty() && SetCurrentDirectoryA(path.c_str()) != 0;
}

bool remove_file(const std::string& path) { return DeleteFileA(path.c_str()) != 0; }

std::string program_short_name() {
    std::string path = executable_path();
    const size_t cut = path.find_last_of("\\/:");
    if (cut != std::string::npos) path.erase(0, cut + 1);
    if (path.size() > 4 && path.compare(path.size() - 4, 4, ".exe") == 0) path.resize(path.size() - 4);
    return path.empty() ? "keldora" : path;
}

void write_to_stderr(const std::string& text) {
    DWORD written = 0;
    HANDLE handle = GetStdHandle(STD_ERROR_HANDLE);
    if (handle && handle != INVALID_HANDLE_VALUE) {
        WriteFile(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    }
}

bool standard_streams_are_terminal() { return _isatty(0) && _isatty(1); }

void start_named_thread(void (*entry)(), const char*) {
    // Windows starts every thread's x87 at 53-bit mantissas.
    std::thread thread([entry] {
        set_extended_precision();
        SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_NORMAL);
        entry();
    });
    thread.detach();
}

bool read_wall_clock_second(WallClockSecond* second) {
    constexpr int64_t kUnixEpochIn100ns = 116444736000000000LL;  // 1970 in FILETIME's units
    constexpr int64_t kTightPair100ns = 1000;                    // readings 0.1 ms apart at most
    for (int attempt = 0;; ++attempt) {
        // The monotonic reading lies between two wall-clock readings: their middle is the wall
        // time at that reading. A second that changes between them reports none: read again.
        FILETIME before_time, after_time;
        GetSystemTimeAsFileTime(&before_time);
        const auto now = std::chrono::steady_clock::now();
        GetSystemTimeAsFileTime(&after_time);
        auto value = [](const FILETIME& t) {
            return static_cast<int64_t>((static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime) -
                   kUnixEpochIn100ns;
        };
        const int64_t before = value(before_time), after = value(after_time);
        if (before < 0) return false;
        if (before / 10000000 != after / 10000000) continue;
        if (after - before > kTightPair100ns && attempt < 1000) continue;
        const int64_t into_second_ns = ((before % 10000000) + (after % 10000000)) / 2 * 100;
        const int64_t since_start_ns =
            std::chrono::duration_cast<std::chrono::nanoseconds>(now - process_start).count();
        second->epoch_seconds = before / 10000000;
        const int64_t ms = since_start_ns - into_second_ns;
        // Rounded down as clock_ms() rounds, also below zero.
        second->started_at_ms = ms >= 0 ? ms / 1000000 : -((-ms + 999999) / 1000000);
        return true;
    }
}

// There is no X display on Windows: the window always opens, and its display never goes away.
std::string x_display_name(int, char**) { return {}; }
bool x_display_reachable(const std::string&) { return true; }
bool x_display_gone(int) { return false; }

namespace {
// Set once at start-up; read by the first thread that reports a loss.
DisplayLostHandler lost_handler = nullptr;
std::atomic<bool> display_lost{false};
}  // namespace

void set_display_lost_handler(DisplayLostHandler handler) { lost_handler = handler; }

void report_display_lost() {
    if (!display_lost.exchange(true, std::memory_order_acq_rel) && lost_handler) lost_handler();
    for (;;) Sleep(INFINITE);
}

// Windows' GL set-up has no server to lose underneath it.
void run_guarded_window_set_up(void (*set_up)()) { set_up(); }
