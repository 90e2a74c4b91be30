// Process-wide control flags and the parking of the program thread.
#include "host/control.h"

#include "platform/platform.h"

std::atomic<uint8_t> stop_requested{0};
std::atomic<int32_t> close_request{0};
std::atomic<uint8_t> exit_in_progress{0};
WakeSignal program_wake;
WakeSignal refresh_wake;
std::atomic<uint8_t> program_paused{0};
std::atomic<int32_t> checkpoint_needed{0};
std::atomic<int32_t> threads_finished{0};
std::atomic<int32_t> fbo_supported{0};
std::atomic<int32_t> display_started{0};

int32_t timer_clock_base = 0;
int32_t timer_day_ms = 0;
string_desc* command_line = nullptr;

namespace {
HaltProgramHook halt_hook = nullptr;
}

void set_halt_program_hook(HaltProgramHook hook) { halt_hook = hook; }

void halt_program_thread() {
    if (halt_hook) halt_hook();
    // Mark first, then wait: the shutdown sequence waits for this bit.
    threads_finished.fetch_or(1, std::memory_order_release);
    for (;;) sleep_ms(16);
}

void control_reset_for_tests() {
    stop_requested = 0;
    close_request = 0;
    exit_in_progress = 0;
    program_paused = 0;
    checkpoint_needed = 0;
    threads_finished = 0;
    display_started = 0;
}
