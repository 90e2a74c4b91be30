// SIGINT, SIGTERM and SIGHUP handed to the runtime instead of ending the process at once.
#include <csignal>

#include "platform/platform.h"

void catch_termination_signals(void (*on_signal)(int signal)) {
    struct sigaction action {};
    action.sa_handler = on_signal;
    sigemptyset(&action.sa_mask);
    // Sleeps and reads of other threads go on; the handler only leaves a note.
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
}
