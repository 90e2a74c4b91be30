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

// Start-up's directory and COMMAND$ steps, exposed for tests.
void change_to_executable_folder(const char* executable_path);
void build_command_line(int argc, char** argv);
// Takes the TIMER base at the start of a new wall-clock second.
void take_timer_base();
// Writes the BIOS tick count for the current moment into low_memory at 0x46C.
void update_bios_tick_count(int64_t now_ms);
