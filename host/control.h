// Process-wide control flags, the program thread's parking call and the TIMER base.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/wake_signal.h"

struct string_desc;

// Written by END after its prompt, the error dialog's "No", and the key handler (Alt+F4, Break);
// read by the refresh thread, which then runs the shutdown sequence.
extern std::atomic<uint8_t> stop_requested;
// Written by the window thread's close hook (value 1); read by the refresh thread.
extern std::atomic<int32_t> close_request;
// Written by the shutdown sequence only; read by every program-thread wait and the timer thread.
extern std::atomic<uint8_t> exit_in_progress;
// Bit 0 written by the key handler (Pause and the key that ends it); read by the checkpoint.
extern std::atomic<uint8_t> program_paused;
// Set by runtime_error, the key handler and the shutdown; cleared only by statement_checkpoint.
extern std::atomic<int32_t> checkpoint_needed;
// Bumped by the key handler when a key enters key_queue and by the shutdown sequence once
// exit_in_progress is set; the program thread's key waits and the timer thread sleep on it.
extern WakeSignal program_wake;
// Bumped when the refresh thread has work: the visible page changed (on the clean-to-dirty edge
// of page_dirty), a stop or close was requested, or a frame was asked for. The refresh thread
// sleeps on it between blink flips.
extern WakeSignal refresh_wake;
// The two requests the refresh thread acts on, each with the wake-up that ends its sleep: a
// request without it would wait for the next blink flip, or seconds with nothing blinking.
inline void request_stop() {
    stop_requested.store(1, std::memory_order_release);
    refresh_wake.notify();
}
inline void request_close() {
    close_request.store(1, std::memory_order_release);
    refresh_wake.notify();
}
// Bit 1 set by halt_program_thread, bit 2 by the timer thread as it ends; read by the shutdown.
extern std::atomic<int32_t> threads_finished;
// Written once by start-up on the window thread; read by the renderer.
extern std::atomic<int32_t> fbo_supported;
// Written once by start-up before the refresh thread starts; read by screen-mode changes.
extern std::atomic<int32_t> display_started;

// The TIMER base, written once by start-up before any other thread runs.
extern int32_t timer_clock_base; // low 32 bits of clock_ms() when the wall clock's second began
extern int32_t timer_day_ms;     // local time of day at that moment, whole seconds in ms

// COMMAND$: the program arguments joined by single spaces. Built by start-up.
extern string_desc* command_line;

// Parks the program thread for good: marks it finished and sleeps until the process ends.
// Program thread only.
[[noreturn]] void halt_program_thread();

// Tests replace the parking with a hook that must not return (for example one that throws).
using HaltProgramHook = void (*)();
void set_halt_program_hook(HaltProgramHook hook);

// Sets every flag back to its start value. Tests only.
void control_reset_for_tests();
