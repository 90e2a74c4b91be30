// The terminal front-end on Windows: the window is the program there, so asking for the
// terminal says so and ends.
#include <cstdio>

#include "platform/platform.h"
#include "terminal/terminal.h"

void terminal_open() {
    std::fputs("keldora: the terminal front-end is not available on Windows; start keldora.exe "
               "without --terminal to play in its window\n",
               stderr);
    std::fflush(stderr);
    process_exit(1);
}
void run_terminal(int, char**) { process_exit(1); }
void terminal_present() {}
void terminal_restore() {}
void set_final_screen_copy(bool) {}
