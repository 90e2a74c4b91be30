// The window's GL set-up with a guard for the X server dying under it: Mesa's GLX takes a reply
// that never came for a real one and crashes. That crash is the display's loss, not a fault.
#include <csetjmp>
#include <csignal>

#include "platform/platform.h"

namespace {

// How long a crashed set-up waits for the server's end to show on the kept connection: the
// dying server closes its clients one by one.
constexpr int kGoneWaitMs = 200;

sigjmp_buf crashed_set_up;
// Set on the main thread around set_up only; read by the crash handler on the crashing thread.
thread_local volatile sig_atomic_t guarding = 0;
struct sigaction previous_segv {}, previous_bus {};

void restore_crash_actions() {
    sigaction(SIGSEGV, &previous_segv, nullptr);
    sigaction(SIGBUS, &previous_bus, nullptr);
}

void on_crash(int) {
    if (guarding && x_display_gone(kGoneWaitMs)) {
        guarding = 0;
        siglongjmp(crashed_set_up, 1);
    }
    // Not the display: the crash goes on as it would have, at the same instruction.
    restore_crash_actions();
}

}  // namespace

void run_guarded_window_set_up(void (*set_up)()) {
    if (sigsetjmp(crashed_set_up, 1) != 0) {
        restore_crash_actions();
        // Out of the GL libraries for good: nothing touches them or X again.
        report_display_lost();
    }
    struct sigaction action {};
    action.sa_handler = on_crash;
    sigemptyset(&action.sa_mask);
    sigaction(SIGSEGV, &action, &previous_segv);
    sigaction(SIGBUS, &action, &previous_bus);
    guarding = 1;
    set_up();
    guarding = 0;
    restore_crash_actions();
}
