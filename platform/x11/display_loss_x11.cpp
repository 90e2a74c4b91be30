// The loss of the X server (logout, a dropped ssh -X connection, a restarted server) seen by
// any of the process's connections: one handler for all of them, run once.
#include <X11/Xlib.h>
#include <unistd.h>

#include <atomic>
#include <csignal>

#include "platform/platform.h"

namespace {

DisplayLostHandler lost_handler = nullptr;
// Set by the first thread whose connection fails; the others then only wait for the end.
std::atomic<bool> display_lost{false};

// Xlib's default handler calls exit() on every thread that notices, running static destructors
// and freeglut's clean-up on a dead connection. Here the first thread ends the process and the
// rest sleep without touching X again; Xlib would end the process if this returned.
int on_io_error(Display*) { report_display_lost(); }

}  // namespace

void report_display_lost() {
    if (!display_lost.exchange(true, std::memory_order_acq_rel) && lost_handler) lost_handler();
    for (;;) pause();
}

void set_display_lost_handler(DisplayLostHandler handler) {
    lost_handler = handler;
    XSetIOErrorHandler(on_io_error);
    // A thread that writes a request just after the server died gets SIGPIPE, which would end
    // the process without a word before Xlib reports the loss: ignored, the write fails instead.
    std::signal(SIGPIPE, SIG_IGN);
}
