// openbox on a private Xvfb, driven through the messages a pager or title bar would send.
#include "tests/support/window_manager.h"

#include "platform/window_placement.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

// Runs openbox as a child process on an XSession's display and turns requests from tests into X
// messages for it. The constructor spawns the process and polls until it manages the screen or the
// time limit passes, leaving the outcome in running_ and error_; the destructor ends it. Requests
// travel over the session's own connection, so the session, held by reference, must outlive this
// object. A true result from a request says that the message was sent, not that openbox has acted
// on it, so a caller still has to watch viewable or position for the effect.
extern char** environ;

namespace {

constexpr const char* kOpenbox = "/usr/bin/openbox";
constexpr int kStartTimeoutMs = 10000;

// The old DISPLAY entry is left out instead of being overridden by a later one, since a lookup may
// stop at the first match.
std::vector<std::string> environment_with(const std::string& display_name) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        if (std::string(*e).rfind("DISPLAY=", 0) != 0) env.emplace_back(*e);
    }
    env.push_back("DISPLAY=" + display_name);
    return env;
}

}  // namespace

bool WindowManager::available() { return access(kOpenbox, X_OK) == 0; }

WindowManager::WindowManager(XSession& session) : session_(session) {
    if (!session.ok()) {
        error_ = "no X server";
        return;
    }
    std::vector<std::string> env = environment_with(session.display_name());
    // These pointers lead into the strings of env, so env is complete before they are taken and
    // stays unchanged until the spawn returns.
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string program = kOpenbox, no_session = "--sm-disable";
    char* argv[] = {program.data(), no_session.data(), nullptr};
    if (posix_spawn(&pid_, kOpenbox, nullptr, nullptr, argv, envp.data()) != 0) {
        // After a failed spawn the pid is unspecified; -1 makes the destructor skip it.
        pid_ = -1;
        error_ = "cannot start openbox";
        return;
    }
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartTimeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
        if (window_manager_running(session.display())) {
            running_ = true;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // pid_ stays set here although running_ is false, so the destructor still ends the process.
    error_ = "openbox did not take the screen";
}

WindowManager::~WindowManager() {
    // The guard matters: kill with pid -1 would signal every process this user may signal.
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
}

// The event names the target window but goes to the root, where the substructure masks deliver it
// to the window manager.
bool WindowManager::send_to_root(Window window, const char* message, long a, long b, long c,
                                 long d) {
    Display* display = session_.display();
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, message, False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = a;
    event.xclient.data.l[1] = b;
    event.xclient.data.l[2] = c;
    event.xclient.data.l[3] = d;
    const Status sent = XSendEvent(display, DefaultRootWindow(display), False,
                                   SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XSync(display, False);
    return sent != 0;
}

bool WindowManager::minimise(Window window) {
    Display* display = session_.display();
    const Status sent = XIconifyWindow(display, window, DefaultScreen(display));
    XSync(display, False);
    return sent != 0;
}

// Source 2: a pager's request, which openbox always obeys.
bool WindowManager::restore(Window window) {
    return send_to_root(window, "_NET_ACTIVE_WINDOW", 2, CurrentTime, 0, 0);
}

bool WindowManager::maximise(Window window) {
    Display* display = session_.display();
    const long add = 1;
    return send_to_root(
        window, "_NET_WM_STATE", add,
        static_cast<long>(XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_VERT", False)),
        static_cast<long>(XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_HORZ", False)), 2);
}

// Gravity static (10) with x and y given: the client window's own corner goes to x, y.
bool WindowManager::move(Window window, int x, int y) {
    // Bits 8 and 9 mark x and y as given, and the unset bits 10 and 11 leave the size alone: 10 +
    // 256 + 512 + 8192 = 8970.
    const long flags = 10 | (1 << 8) | (1 << 9) | (2L << 12);
    return send_to_root(window, "_NET_MOVERESIZE_WINDOW", flags, x, y, 0);
}

bool WindowManager::viewable(Window window) {
    XWindowAttributes attributes{};
    return XGetWindowAttributes(session_.display(), window, &attributes) &&
           attributes.map_state == IsViewable;
}

// Translating the corner to root coordinates works even when the window sits inside a frame, where
// its own x and y would be relative to that frame.
bool WindowManager::position(Window window, int* x, int* y) {
    Window child = 0;
    return XTranslateCoordinates(session_.display(), window, DefaultRootWindow(session_.display()),
                                 0, 0, x, y, &child) != 0;
}

void pass_window_over(XSession& session, Window window) {
    Display* display = session.display();
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    const WindowSize size = session.window_size(window);
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.background_pixel = WhitePixel(display, DefaultScreen(display));
    // The size is raised to at least 1 x 1, since X refuses a window with a zero side.
    const Window cover = XCreateWindow(
        display, DefaultRootWindow(display), x, y, static_cast<unsigned>(std::max(1, size.width)),
        static_cast<unsigned>(std::max(1, size.height)), 0, CopyFromParent, InputOutput,
        CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
    XMapRaised(display, cover);
    XSync(display, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    XDestroyWindow(display, cover);
    XSync(display, False);
}
