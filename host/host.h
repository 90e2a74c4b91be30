// The program host: process start-up, the four threads, the refresh cycle, shutdown and END.
#pragma once

#include <cstdint>

using TranslatedRoutine = void (*)();

// Process entry: builds the runtime, starts the program, timer and refresh threads, opens the
// window and gives the main thread to the event loop for good. Main thread only.
int run_program(int argc, char** argv, TranslatedRoutine routine);
// Ends the process with code 1 and one line on stderr that says how to get an X display when
// the window's display cannot be opened. Main thread, before anything else.
void require_x_display(int argc, char** argv);

// END: closes files, shows "Press any key to continue" on the last row, waits for a new key
// and asks the refresh thread to end the process. Program thread only; never returns.
[[noreturn]] void end_program();

// The shutdown sequence: asks the program thread to park and the timer thread to end, waits
// for them a bounded time (a program busy inside one runtime call never parks), then ends as
// finish_shutdown does. Refresh thread, or any thread that must end the process.
[[noreturn]] void run_shutdown_sequence(int32_t exit_code);
// The shutdown's last steps: closes every open file and ends the process with exit_code.
// Any thread; the first caller does it, later callers wait for the process to end.
[[noreturn]] void finish_shutdown(int32_t exit_code);

// Start-up's directory and COMMAND$ steps, exposed for tests.
void change_to_executable_folder(const char* executable_path);
void build_command_line(int argc, char** argv);
// Takes the TIMER base: the start of the wall clock's current second, found without waiting.
void take_timer_base();
// The TIMER base from a second of the wall clock, or from time 0 at this moment when the wall
// clock could not be read (nullptr).
struct WallClockSecond;
void set_timer_base(const WallClockSecond* second);
// Writes the BIOS tick count for the current moment into low_memory at 0x46C.
void update_bios_tick_count(int64_t now_ms);
// The BIOS tick count at 0x46C brought up to this moment first: readers of the count go through
// this, since the refresh thread may sleep for longer than a tick.
uint32_t read_bios_tick_count();
