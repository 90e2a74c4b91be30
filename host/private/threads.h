// The host's threads and the lock-key synchronisation.
#pragma once

#include <cstdint>

void program_thread_main(void (*routine)());
void timer_thread_main();
void refresh_thread_main();

// Termination signals: the handler only notes the signal; the refresh thread polls for it.
void install_shutdown_signals();  // start-up, before the threads start
int32_t shutdown_signal();        // the first signal caught, 0 for none; any thread
int32_t exit_code_for_signal(int32_t signal);  // 0 for SIGINT (Break), else 128 + signal

// Brings the key tables into line with the desktop's lock and modifier keys (start-up form).
void sync_keyboard_at_start_up();
// The refresh thread's comparison of the three lock toggles, made when it wakes.
void sync_lock_keys();
// Wakes the refresh thread whenever the desktop reports a lock toggle change. Start-up.
void watch_lock_keys();

// Opens the freeglut window, registers the callbacks and enters the event loop for good.
[[noreturn]] void run_window(int argc, char** argv);
