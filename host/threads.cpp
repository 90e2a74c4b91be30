// The program, timer and refresh threads; the refresh cycle leads to the shutdown sequence.
#include <atomic>

#include "display/frame_control.h"
#include "display/frame_pool.h"
#include "display/renderer.h"
#include "files/files.h"
#include "frontend/frontend.h"
#include "host/control.h"
#include "host/host.h"
#include "host/private/threads.h"
#include "platform/platform.h"
#include "platform/window_hooks.h"

namespace {
constexpr int32_t kRefreshCycleMs = 16;
// A bound on how late the timer thread may see the shutdown if a wake-up were ever missed; the
// shutdown itself waits for it only half a second, so this bound only has to exist.
constexpr int32_t kShutdownCheckMs = 60000;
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

namespace {

// One step of blink_counter: two refresh cycles, so that bit 3 keeps its quarter-second phases.
constexpr int64_t kBlinkStepMs = 2 * kRefreshCycleMs;
constexpr uint32_t kStepsPerPhase = 8;
// The longest sleep with nothing blinking: a safety net for a change that no writer reported.
// Writers, lock keys, signals and requests all wake the thread, so it need not be short.
constexpr int64_t kIdleCheckMs = 5000;

// Bursts of writes make at most one frame per display refresh.
int64_t frame_interval_ms() {
    const auto interval = static_cast<int64_t>(1000.0 / refresh_rate_now());
    return interval < 1 ? 1 : interval;
}

uint32_t phase_of(uint32_t steps) { return (steps / kStepsPerPhase) & 1; }

// The refresh thread's memory between wake-ups.
struct RefreshState {
    int64_t start_ms;
    int64_t last_change_frame_ms;
    uint32_t shown_phase;
};

// Makes the frame that is owed, if any and if the last one is old enough; returns how long the
// thread may sleep before it has to look again.
int64_t refresh_step(RefreshState& state, int64_t now) {
    const int64_t elapsed = now - state.start_ms;
    const auto steps = static_cast<uint32_t>(elapsed / kBlinkStepMs);
    const bool automatic = auto_display.load(std::memory_order_acquire) != 0;
    if (!automatic) page_dirty.store(false, std::memory_order_relaxed);
    const bool flipped = phase_of(steps) != state.shown_phase;
    const bool changed = automatic && page_dirty.load(std::memory_order_acquire);
    if (changed || (automatic && flipped && visible_page_blinks())) {
        // Only changes are paced: a key's echo just after a blink flip's frame shows at once.
        const int64_t ready_at = state.last_change_frame_ms + frame_interval_ms();
        if (changed && now < ready_at) return ready_at - now;
        page_dirty.store(false, std::memory_order_release);
        blink_counter.store(steps, std::memory_order_relaxed);
        current_frontend().present();
        if (changed) state.last_change_frame_ms = now;
        state.shown_phase = phase_of(steps);
    }
    if (!automatic || !visible_page_blinks()) return kIdleCheckMs;
    const int64_t next_flip = int64_t(steps / kStepsPerPhase + 1) * kStepsPerPhase * kBlinkStepMs;
    return next_flip - elapsed;
}

}  // namespace

// Sleeps until there is work: a page change, the next blink flip while something blinks, a
// stop or close request. Writers wake it through refresh_wake.
void refresh_thread_main() {
    RefreshState state{clock_ms(), clock_ms() - 1000, 0};
    for (;;) {
        // Read before looking, so that a wake-up in between ends the sleep at once.
        const uint32_t seen = refresh_wake.count();
        if (close_request.load(std::memory_order_acquire)) run_shutdown_sequence(0);
        if (const int32_t signal = shutdown_signal()) {
            run_shutdown_sequence(exit_code_for_signal(signal));
        }
        if (stop_requested.load(std::memory_order_acquire)) run_shutdown_sequence(0);
        const int64_t now = clock_ms();
        update_bios_tick_count(now);
        if (current_frontend().reads_desktop_keyboard) sync_lock_keys();
        const int64_t sleep = refresh_step(state, now);
        refresh_wake.wait_for_change(seen, static_cast<int32_t>(sleep < 1 ? 1 : sleep));
    }
}
