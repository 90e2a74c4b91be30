// The host's threads and the lock-key synchronisation.
#pragma once

void program_thread_main(void (*routine)());
void timer_thread_main();
void refresh_thread_main();
[[noreturn]] void run_shutdown_sequence();

// Brings the key tables into line with the desktop's lock and modifier keys (start-up form).
void sync_keyboard_at_start_up();
// The refresh thread's even-cycle comparison of the three lock toggles.
void sync_lock_keys();

// Opens the freeglut window, registers the callbacks and enters the event loop for good.
[[noreturn]] void run_window(int argc, char** argv);
