// Finding and trying the X display before start-up, so that a missing one can be told plainly.
#include <X11/Xlib.h>
#include <poll.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "platform/platform.h"

std::string x_display_name(int argc, char** argv) {
    // freeglut takes "-display name" from the command line before $DISPLAY.
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "-display") == 0) return argv[i + 1];
    }
    const char* from_environment = std::getenv("DISPLAY");
    return from_environment ? from_environment : "";
}

namespace {

// The kept connection's socket, for x_display_gone. Written once by the main thread before the
// window exists; read by any thread, also inside a signal handler.
std::atomic<int> held_socket{-1};
static_assert(std::atomic<int>::is_always_lock_free);

bool x_display_opens(const std::string& name) {
    Display* display = XOpenDisplay(name.c_str());
    if (!display) return false;
    XCloseDisplay(display);
    return true;
}

}  // namespace

bool x_display_reachable(const std::string& name) {
    // The first connection that opens is kept for the whole run. A server with no other client
    // (xvfb-run, a bare Xvfb) resets when its last client leaves and refuses connections while
    // it does, so closing the probe could make the window's own connection fail a moment later.
    static Display* held = nullptr;
    static std::string held_name;
    if (name.empty()) return false;
    if (held) return name == held_name || x_display_opens(name);
    held = XOpenDisplay(name.c_str());
    if (!held) return false;
    held_name = name;
    held_socket.store(ConnectionNumber(held), std::memory_order_release);
    return true;
}

bool x_display_gone(int wait_ms) {
    const int socket = held_socket.load(std::memory_order_acquire);
    if (socket < 0) return false;
    // Nothing selected arrives on this connection, and a server's end shows as the peer's
    // hang-up even behind unread bytes.
    pollfd watch{socket, POLLRDHUP, 0};
    if (poll(&watch, 1, wait_ms) <= 0) return false;
    return (watch.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
}
