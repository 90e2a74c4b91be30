// The program, timer and refresh threads; the refresh cycle leads to the shutdown sequence.
#include <atomic>

#include "display/frame_control.h"
#include "display/frame_pool.h"
#include "files/files.h"
#include "frontend/frontend.h"
#include "host/control.h"
#include "host/host.h"
#include "host/private/threads.h"
#include "platform/platform.h"
#include "platform/window_hooks.h"

namespace {
constexpr int32_t kRefreshCycleMs = 16;
// A bound on how late the timer thread may see the shutdown if a wake-up were ever missed.
constexpr int32_t kShutdownCheckMs = 1000;
}  // namespace

void program_thread_main(void (*routine)()) {
    routine();
    // A translated routine ends in END; one that returns still parks the thread.
    halt_program_thread();
}

// No timer events are armed by this runtime's programs, so the thread sleeps until the
// shutdown wakes it rather than waking every millisecond.
void timer_thread_main() {
    for (;;) {
        const uint32_t seen = program_wake.count();
        if (exit_in_progress.load(std::memory_order_acquire)) break;
        program_wake.wait_for_change(seen, kShutdownCheckMs);
    }
    threads_finished.fetch_or(2, std::memory_order_release);
}

void refresh_thread_main() {
    bool odd_cycle = false;
    for (;;) {
        if (close_request.load(std::memory_order_acquire)) run_shutdown_sequence(0);
        if (const int32_t signal = shutdown_signal()) {
            run_shutdown_sequence(exit_code_for_signal(signal));
        }
        update_bios_tick_count(clock_ms());
        sleep_ms(kRefreshCycleMs);
        if (stop_requested.load(std::memory_order_acquire)) run_shutdown_sequence(0);
        odd_cycle = !odd_cycle;
        if (odd_cycle) {
            if (auto_display.load(std::memory_order_acquire) != 0) current_frontend().present();
            blink_counter.fetch_add(1, std::memory_order_relaxed);
        } else if (current_frontend().reads_desktop_keyboard) {
            sync_lock_keys();
        }
    }
}
