// The end-to-end test session: a private Xvfb, one program on it, XTest input, window reads.
#include "tests/support/x_session.h"

#include "tests/support/time_scale.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

// Each session runs its own X server as a child process and drives a program on it from an
// ordinary client connection. Start-up forks Xvfb, reads the display number it chose from a pipe
// and connects; from then on a non-null display_ marks a usable session. Windows are found by
// walking the tree from the root, and focus stores one of them in target_, which later key presses
// focus again before they are sent through XTest. The program's pid and status are kept apart from
// the connection, so its exit can still be collected after the server is killed. Waits are loops
// or polls against a steady-clock deadline, and forked children are reaped with waitpid.
extern char** environ;

namespace {

constexpr const char* kXvfbPath = "/usr/bin/Xvfb";
constexpr const char* kOpenboxPath = "/usr/bin/openbox";
constexpr int kServerStartTimeoutMs = 10000;
constexpr int kServerStartAttempts = 3;
constexpr int kServerStopTimeoutMs = 3000;
constexpr int kPollIntervalMs = 5;
// XChangeKeyboardMapping reaches every client as MappingNotify; a bound on waiting for ours.
constexpr int kRemapNotifyTimeoutMs = 2000;

using Clock = std::chrono::steady_clock;

void sleep_for_ms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Waits stretch with KELDORA_TEST_TIME_SCALE: a sanitized program under a loaded machine is slow.
Clock::time_point deadline_after(int ms) {
    return Clock::now() + std::chrono::milliseconds(scaled_ms(ms));
}

// Never negative, because poll takes a negative timeout as "wait forever". The cast drops
// fractions, so a deadline less than 1 ms away already counts as reached.
int ms_until(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return static_cast<int>(std::max<int64_t>(0, left.count()));
}

// Windows of a program come and go while tests look at them; a request about a window that
// has just vanished must not end the test process as Xlib's default handler would.
int ignore_x_error(Display*, XErrorEvent*) { return 0; }

// The fixed path wins over PATH. An empty result means not found, which xvfb_available and
// start_server both test for.
std::string find_xvfb() {
    if (access(kXvfbPath, X_OK) == 0) return kXvfbPath;
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');) {
        const std::string candidate = folder + "/Xvfb";
        // An empty PATH entry would turn the candidate into "/Xvfb" at the root, so it is skipped.
        if (!folder.empty() && access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

// What a child process gets: everything is prepared before fork, since between fork and exec
// only async-signal-safe calls are allowed in a threaded process.
struct ChildPlan {
    std::vector<std::string> argv, env;
    int keep_fd = -1;            // an inherited descriptor to keep open across exec
    std::string stdio_path;      // stdin/stdout/stderr go here when not empty
    int death_signal = SIGKILL;  // sent to the child when the test process dies
};

// The pointers lead into the given strings, so the vector must outlive the result and stay
// unchanged. The closing null is the terminator that execve requires.
std::vector<char*> c_strings(std::vector<std::string>& strings) {
    std::vector<char*> result;
    for (std::string& s : strings) result.push_back(s.data());
    result.push_back(nullptr);
    return result;
}

// Runs in the child between fork and exec, so it makes plain system calls only and allocates
// nothing. It never returns: a failure ends in _exit, which skips the exit handlers and stdio
// buffers copied from the test process.
[[noreturn]] void exec_child(char* const* argv, char* const* envp, const ChildPlan& plan,
                             pid_t parent) {
    prctl(PR_SET_PDEATHSIG, plan.death_signal);
    // The death signal is only sent for a parent that dies after prctl. If the parent was gone
    // before that, the child already has another parent and must leave by itself.
    if (getppid() != parent) _exit(127);
    // Clears close-on-exec for this one descriptor. The pipe is created with O_CLOEXEC, so only
    // the child that is meant to write to it keeps it.
    if (plan.keep_fd >= 0) fcntl(plan.keep_fd, F_SETFD, 0);
    if (!plan.stdio_path.empty()) {
        const int in = open("/dev/null", O_RDONLY);
        // There is no O_CREAT, so the file must exist beforehand. O_APPEND lets Xvfb and openbox
        // write to the same log without overwriting each other's lines.
        const int out = open(plan.stdio_path.c_str(), O_WRONLY | O_APPEND);
        if (in >= 0) dup2(in, 0);
        if (out >= 0) {
            dup2(out, 1);
            dup2(out, 2);
        }
    }
    execve(argv[0], argv, envp);
    // Reached only when execve fails; wait_exit then reports 127, the code shells use for a
    // command that was not found.
    _exit(127);
}

// The plan is taken by value so that the strings behind argv and envp live until fork has copied
// them. Returns the child's pid, or -1 when fork fails; a failed exec is not visible here.
pid_t spawn(ChildPlan plan) {
    std::vector<char*> argv = c_strings(plan.argv);
    std::vector<char*> envp = c_strings(plan.env);
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) exec_child(argv.data(), envp.data(), plan, parent);
    return pid;
}

// The environment of this process with DISPLAY replaced.
std::vector<std::string> environment_with_display(const std::string& display) {
    std::vector<std::string> env;
    for (char** entry = environ; *entry; ++entry) {
        // The inherited DISPLAY is left out rather than followed by a second one, since with
        // duplicates getenv would find the first.
        if (std::strncmp(*entry, "DISPLAY=", 8) != 0) env.emplace_back(*entry);
    }
    env.push_back("DISPLAY=" + display);
    return env;
}

// Turns a waitpid status into one number: exit(3) gives 3, and death by SIGKILL (9) gives 128 + 9
// = 137.
int exit_code(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return XSession::kTimedOut;
}

// An unreadable file gives an empty string, so the error messages built from the log stay valid
// without it.
std::string file_text(const std::string& path) {
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// An 8-bit colour channel of a pixel, whatever the width of its mask.
uint32_t channel(unsigned long pixel, unsigned long mask) {
    if (mask == 0) return 0;
    const int shift = std::countr_zero(mask);
    const int bits = std::popcount(mask);
    const unsigned long value = (pixel & mask) >> shift;
    // Wide channels keep their top 8 bits: a 10-bit value of 1023 becomes 1023 >> 2 = 255.
    if (bits >= 8) return static_cast<uint32_t>(value >> (bits - 8));
    // Narrow channels are stretched so that full intensity stays 255: with 5 bits, 31 gives 31 *
    // 255 / 31 = 255 and 16 gives 4080 / 31 = 131.
    return static_cast<uint32_t>(value * 255 / ((1ul << bits) - 1));
}

// IsViewable requires the window and all its ancestors to be mapped. A window that has vanished
// makes the attribute request fail and counts as not viewable.
bool viewable(Display* display, Window window) {
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

}  // namespace

bool XSession::xvfb_available() { return !find_xvfb().empty(); }

bool XSession::window_manager_available() { return access(kOpenboxPath, X_OK) == 0; }

// An EWMH window manager names its check window on the root once it manages the screen.
bool XSession::start_window_manager() {
    if (!ok()) return false;
    if (!window_manager_available()) return fail("openbox is not installed");
    // Its output goes to the log Xvfb already writes to, so the failure message below can quote
    // both. The process is stopped in stop_server, also when this method fails.
    window_manager_pid_ = spawn({{kOpenboxPath, "--sm-disable"},
                                 environment_with_display(display_name()),
                                 -1,
                                 log_path_,
                                 SIGTERM});
    const auto deadline = deadline_after(kServerStartTimeoutMs);
    // The atom is created if it does not exist yet, because this loop usually starts before
    // openbox has set the property.
    const Atom check = XInternAtom(display_, "_NET_SUPPORTING_WM_CHECK", False);
    for (;;) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        XGetWindowProperty(display_, DefaultRootWindow(display_), check, 0, 1, False,
                           AnyPropertyType, &type, &format, &count, &after, &data);
        if (data) XFree(data);
        // One item was asked for, so a count of 1 means that the property is there; a missing
        // property leaves the count at 0.
        if (count == 1) return true;
        if (ms_until(deadline) == 0) return fail("openbox did not start: " + file_text(log_path_));
        sleep_for_ms(kPollIntervalMs * 4);
    }
}

void XSession::kill_server() {
    // The connection dies with the server: it is dropped without a word, since any request
    // on it would now end this process through Xlib's I/O error handler.
    display_ = nullptr;
    if (server_pid_ > 0) {
        kill(server_pid_, SIGKILL);
        // Reaps the server here; with the pid then reset to -1, stop_server will not signal a pid
        // that the system may have given to another process.
        waitpid(server_pid_, nullptr, 0);
    }
    server_pid_ = -1;
}

XSession::XSession() {
    // The handler is global to the process, so it also covers other Xlib connections of the test.
    // Failed requests then show only in their return values.
    XSetErrorHandler(ignore_x_error);
    // Servers that start at the same moment (parallel tests, other suites on the machine) may
    // race for one display number, and the loser ends with "server already running"; a new
    // server picks again. Anything else fails the same way every time.
    for (int attempt = 1; attempt <= kServerStartAttempts; ++attempt) {
        if (start_server()) return;
        // Clears the pid, the connection and the log of the failed attempt so that the next one
        // starts afresh. error_ is kept, and after the last attempt it tells why the session is
        // not ok.
        stop_server();
    }
}

XSession::~XSession() {
    // The program goes first, so that it does not see its X connection break and act on that while
    // the session is being torn down.
    kill_program();
    stop_server();
}

bool XSession::fail(const std::string& why) {
    error_ = why;
    return false;
}

std::string XSession::display_name() const {
    return std::string(1, ':').append(std::to_string(display_number_));
}

bool XSession::start_server() {
    const std::string xvfb = find_xvfb();
    if (xvfb.empty()) return fail("Xvfb is not installed");
    char log_template[] = "/tmp/keldora-xvfb-XXXXXX";
    // The file has to be created here, since the child only opens an existing one. The parent
    // needs just the name and closes the descriptor at once.
    const int log_fd = mkstemp(log_template);
    if (log_fd < 0) return fail("cannot create the Xvfb log file");
    close(log_fd);
    log_path_ = log_template;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return fail("cannot create a pipe");
    // The child inherits the pipe's write end under the same number, so the number can be passed
    // as text to -displayfd, which makes Xvfb choose a free display itself.
    server_pid_ = spawn({{xvfb, "-displayfd", std::to_string(fds[1]), "-screen", "0",
                          "1280x1024x24", "-nolisten", "tcp"},
                         environment_with_display(""),
                         fds[1],
                         log_path_,
                         SIGTERM});
    // The parent must drop its copy of the write end. Otherwise the pipe would stay open after
    // Xvfb dies, and the read would wait for the whole timeout instead of seeing the end of the
    // stream.
    close(fds[1]);
    const bool started = server_pid_ > 0 && read_display_number(fds[0]);
    close(fds[0]);
    return started && connect();
}

// Xvfb writes its display number to the descriptor once it listens for clients.
bool XSession::read_display_number(int fd) {
    const auto deadline = deadline_after(kServerStartTimeoutMs);
    std::string text;
    // The number may arrive in pieces, so text is collected up to the newline: "10" and then "4\n"
    // must give 104, not 10.
    while (text.find('\n') == std::string::npos) {
        pollfd waiting{fd, POLLIN, 0};
        if (poll(&waiting, 1, ms_until(deadline)) <= 0) {
            return fail("Xvfb did not report a display number: " + file_text(log_path_));
        }
        char buffer[32];
        const ssize_t n = read(fd, buffer, sizeof buffer);
        // Zero bytes means that the write end was closed before a full line came, so there is no
        // point in waiting for the deadline.
        if (n <= 0) return fail("Xvfb ended at start-up: " + file_text(log_path_));
        text.append(buffer, static_cast<size_t>(n));
    }
    display_number_ = std::atoi(text.c_str());
    return true;
}

bool XSession::connect() {
    const auto deadline = deadline_after(kServerStartTimeoutMs);
    const std::string name = display_name();
    while (!(display_ = XOpenDisplay(name.c_str()))) {
        if (ms_until(deadline) == 0) return fail("cannot connect to Xvfb " + name);
        sleep_for_ms(kPollIntervalMs);
    }
    int event = 0, error = 0, major = 0, minor = 0;
    // All simulated keys and clicks depend on XTEST. Without it the connection is closed and
    // display_ reset, so that ok() is false.
    if (!XTestQueryExtension(display_, &event, &error, &major, &minor)) {
        XCloseDisplay(display_);
        display_ = nullptr;
        return fail("Xvfb has no XTEST extension");
    }
    return true;
}

// May be called repeatedly and on a half-started session: each step checks its own pid, pointer or
// path and resets it. The window manager is stopped before the server it is connected to.
void XSession::stop_server() {
    if (window_manager_pid_ > 0) {
        kill(window_manager_pid_, SIGKILL);
        waitpid(window_manager_pid_, nullptr, 0);
    }
    window_manager_pid_ = -1;
    if (display_) XCloseDisplay(display_);
    display_ = nullptr;
    if (server_pid_ > 0) {
        // SIGTERM comes first because an X server removes its lock file and socket on an orderly
        // exit. SIGKILL follows only when the deadline has passed.
        kill(server_pid_, SIGTERM);
        const auto deadline = deadline_after(kServerStopTimeoutMs);
        // With WNOHANG the result is 0 while the server still runs; the call that sees it ended
        // also reaps it and ends the loop.
        while (waitpid(server_pid_, nullptr, WNOHANG) == 0) {
            if (ms_until(deadline) == 0) {
                kill(server_pid_, SIGKILL);
                waitpid(server_pid_, nullptr, 0);
                break;
            }
            sleep_for_ms(kPollIntervalMs);
        }
    }
    server_pid_ = -1;
    if (!log_path_.empty()) unlink(log_path_.c_str());
    log_path_.clear();
}

bool XSession::launch(const std::string& path, const std::vector<std::string>& args,
                      const std::string& output_path) {
    // A program that has ended by itself still counts as running until wait_exit or kill_program
    // has collected it, so one of them must come before the next launch.
    if (!ok() || program_pid_ > 0) return false;
    std::vector<std::string> argv{path};
    argv.insert(argv.end(), args.begin(), args.end());
    program_pid_ =
        spawn({argv, environment_with_display(display_name()), -1, output_path, SIGKILL});
    program_status_ = kTimedOut;
    program_signalled_ = false;
    // Only the fork is checked here. A path that cannot be executed shows up as exit code 127 from
    // wait_exit.
    return program_pid_ > 0;
}

int XSession::wait_exit(int timeout_ms) {
    // Once the program has been collected, further calls return the stored status at once; before
    // the first launch that is kNoProgram.
    if (program_pid_ <= 0) return program_status_;
    const auto deadline = deadline_after(timeout_ms);
    for (;;) {
        int status = 0;
        if (waitpid(program_pid_, &status, WNOHANG) == program_pid_) {
            program_pid_ = -1;
            program_signalled_ = WIFSIGNALED(status);
            return program_status_ = exit_code(status);
        }
        // Checked after waitpid, so a timeout of 0 still looks once. The pid is kept, and the
        // caller can wait again.
        if (ms_until(deadline) == 0) return kTimedOut;
        sleep_for_ms(kPollIntervalMs);
    }
}

void XSession::kill_program() {
    if (program_pid_ <= 0) return;
    kill(program_pid_, SIGKILL);
    int status = 0;
    // Blocks until the program is gone. If it had already exited by itself, the signal has no
    // effect and its own exit code is stored instead of 137.
    waitpid(program_pid_, &status, 0);
    program_pid_ = -1;
    program_status_ = exit_code(status);
}

pid_t XSession::window_pid(Window window) {
    // With only_if_exists set, None means that no client has ever used this atom, so no window can
    // carry the property.
    const Atom atom = XInternAtom(display_, "_NET_WM_PID", True);
    if (atom == None) return 0;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    pid_t pid = 0;
    if (XGetWindowProperty(display_, window, atom, 0, 1, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data) == Success &&
        data && format == 32 && count == 1) {
        // Xlib hands out format 32 items as longs, which are 8 bytes on 64-bit systems, so the
        // data must be read through a long pointer.
        pid = static_cast<pid_t>(*reinterpret_cast<const long*>(data));
    }
    if (data) XFree(data);
    return pid;
}

// Searches depth-first and stops at the first match. It has to go below the top level because a
// window manager puts a program's window inside a frame of its own. The depth limit bounds the
// walk, and a window that vanishes meanwhile just ends its branch.
Window XSession::find_in_tree(Window parent, const std::string& name, pid_t owner_pid,
                              int depth) {
    Window root = 0, up = 0, *children = nullptr;
    unsigned count = 0;
    if (depth > 8 || !XQueryTree(display_, parent, &root, &up, &children, &count)) return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        const pid_t pid = owner_pid ? window_pid(children[i]) : 0;
        // A window without _NET_WM_PID (pid 0) is accepted even when an owner is asked for, since
        // not all programs set it.
        if (window_property_text(children[i], "WM_NAME") == name &&
            viewable(display_, children[i]) && (pid == 0 || pid == owner_pid)) {
            found = children[i];
        } else {
            found = find_in_tree(children[i], name, owner_pid, depth + 1);
        }
    }
    if (children) XFree(children);
    return found;
}

Window XSession::find_window(const std::string& name, int timeout_ms, pid_t owner_pid) {
    if (!ok()) return 0;
    const auto deadline = deadline_after(timeout_ms);
    for (;;) {
        XSync(display_, False);
        if (Window window = find_in_tree(DefaultRootWindow(display_), name, owner_pid, 0)) {
            place_on_screen(window);
            return window;
        }
        if (ms_until(deadline) == 0) return 0;
        sleep_for_ms(kPollIntervalMs * 2);
    }
}

// freeglut asks for position (-1, -1); without a window manager to place it, the window then
// hangs off the screen, where XGetImage cannot read it. Top-level windows are moved inside.
void XSession::place_on_screen(Window window) {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display_, window, &root, &parent, &children, &count)) return;
    if (children) XFree(children);
    XWindowAttributes a;
    // Only direct children of the root are moved. Inside a window manager's frame, x and y are
    // relative to the frame, and placing it is the window manager's job.
    if (parent != root || !XGetWindowAttributes(display_, window, &a)) return;
    const int outer_width = a.width + 2 * a.border_width;
    const int outer_height = a.height + 2 * a.border_width;
    // On the 1280 wide screen a window 640 wide at x = 1000 moves to 640, and one at -1 moves to
    // 0. One wider than the screen gives a negative limit, so the outer max pins it to 0 and its
    // right side stays outside.
    const int x = std::max(0, std::min(a.x, DisplayWidth(display_, 0) - outer_width));
    const int y = std::max(0, std::min(a.y, DisplayHeight(display_, 0) - outer_height));
    if (x == a.x && y == a.y) return;
    XMoveWindow(display_, window, x, y);
    XSync(display_, False);
}

WindowSize XSession::window_size(Window window) {
    XWindowAttributes attributes;
    // A failure gives 0 x 0, which capture takes as a window that cannot be read.
    if (!ok() || !XGetWindowAttributes(display_, window, &attributes)) return {};
    return {attributes.width, attributes.height};
}

std::string XSession::window_property_text(Window window, const std::string& property) {
    const Atom atom = ok() ? XInternAtom(display_, property.c_str(), True) : None;
    if (atom == None) return {};
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string text;
    // The length is counted in 32-bit units, so 1 << 22 allows up to 16 MiB. For format 8 the
    // returned count is in bytes, and zero bytes inside the value are kept.
    if (XGetWindowProperty(display_, window, atom, 0, 1 << 22, False, AnyPropertyType, &type,
                           &format, &count, &after, &data) == Success &&
        data && format == 8) {
        text.assign(reinterpret_cast<const char*>(data), count);
    }
    if (data) XFree(data);
    return text;
}

std::vector<std::string> XSession::window_property_atoms(Window window,
                                                         const std::string& property) {
    const Atom atom = ok() ? XInternAtom(display_, property.c_str(), True) : None;
    if (atom == None) return {};
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<std::string> names;
    if (XGetWindowProperty(display_, window, atom, 0, 1024, False, XA_ATOM, &type, &format, &count,
                           &after, &data) == Success &&
        data && format == 32) {
        const Atom* atoms = reinterpret_cast<const Atom*>(data);  // format 32 comes as longs
        for (unsigned long i = 0; i < count; ++i) {
            char* name = XGetAtomName(display_, atoms[i]);
            // An atom without a name still adds an empty entry, so the result keeps the property's
            // length and order.
            names.emplace_back(name ? name : "");
            if (name) XFree(name);
        }
    }
    if (data) XFree(data);
    return names;
}

Window XSession::transient_for(Window window) {
    Window owner = 0;
    if (!ok() || !XGetTransientForHint(display_, window, &owner)) return 0;
    return owner;
}

bool XSession::wait_for_focus(Window window, int timeout_ms) {
    if (!ok()) return false;
    const auto deadline = deadline_after(timeout_ms);
    for (;;) {
        Window focused = 0;
        int revert = 0;
        XGetInputFocus(display_, &focused, &revert);
        if (focused == window) return true;
        if (ms_until(deadline) == 0) return false;
        sleep_for_ms(kPollIntervalMs);
    }
}

bool XSession::focus(Window window) {
    // The X server refuses focus for a window that is not viewable, so such a window never becomes
    // the target and the previous one stays.
    if (!ok() || !viewable(display_, window)) return false;
    target_ = window;
    apply_focus();
    return true;
}

void XSession::apply_focus() {
    // Without a target, the keys go to whichever window has the focus already.
    if (!target_) return;
    const WindowSize size = window_size(target_);
    XSetInputFocus(display_, target_, RevertToParent, CurrentTime);
    // The pointer goes to the middle, (320, 240) in a 640 x 480 window. As key presses repeat
    // this, a pointer position left by click does not survive the next one.
    XWarpPointer(display_, None, target_, 0, 0, 0, 0, size.width / 2, size.height / 2);
    XSync(display_, False);
}

// A keycode with no symbols at all, bound to the keysym: how a key that the keymap lacks is
// typed. Each keysym keeps its keycode for the rest of the session.
KeyCode XSession::bind_spare_keycode(KeySym keysym) {
    // Looked up first so that a keysym bound earlier reuses its keycode, even when Xlib's cached
    // keymap does not know the binding yet.
    for (const auto& [bound, keycode] : spare_keycodes_) {
        if (bound == keysym) return keycode;
    }
    int min_code = 0, max_code = 0, per_code = 0;
    XDisplayKeycodes(display_, &min_code, &max_code);
    KeySym* map = XGetKeyboardMapping(display_, static_cast<KeyCode>(min_code),
                                      max_code - min_code + 1, &per_code);
    KeyCode spare = 0;
    for (int code = max_code; map && !spare && code >= min_code; --code) {
        // The map is one flat array with per_code keysyms for each keycode: with min_code 8 and 7
        // per code, keycode 10 starts at entry 14. A keycode is spare only if its whole row is
        // NoSymbol.
        const KeySym* syms = map + (code - min_code) * per_code;
        if (std::all_of(syms, syms + per_code, [](KeySym s) { return s == NoSymbol; })) {
            spare = static_cast<KeyCode>(code);
        }
    }
    if (map) XFree(map);
    if (!spare) return 0;
    XChangeKeyboardMapping(display_, spare, 1, &keysym, 1);
    XSync(display_, False);
    wait_for_mapping_notify();
    spare_keycodes_.emplace_back(keysym, spare);
    return spare;
}

// The server sends MappingNotify to every client at once, before any event that a later
// request makes: once ours is here, the program's comes before the key that uses the binding.
void XSession::wait_for_mapping_notify() {
    const auto deadline = deadline_after(kRemapNotifyTimeoutMs);
    XEvent event;
    while (!XCheckTypedEvent(display_, MappingNotify, &event)) {
        pollfd readable{ConnectionNumber(display_), POLLIN, 0};
        // On a timeout the cached keymap is not refreshed, but the binding is still recorded by
        // the caller and found there the next time.
        if (poll(&readable, 1, ms_until(deadline)) <= 0) return;
        XEventsQueued(display_, QueuedAfterReading);
    }
    // Xlib caches the keymap on the client side; without this call later lookups on this
    // connection could still miss the new binding.
    XRefreshKeyboardMapping(&event.xmapping);
}

// The key of a keysym and the modifiers of the shift level that the keysym sits on, taken
// from the key's XKB type (Shift for "A", Control for Break on the Pause key).
XSession::KeyStroke XSession::stroke_for(KeySym keysym) {
    const KeyCode keycode = XKeysymToKeycode(display_, keysym);
    if (!keycode) return {bind_spare_keycode(keysym), 0};
    // Finds the level in the first group: level 0 needs no modifier, and 4 means that the keysym
    // was not among the first four levels, in which case the key is sent plain.
    int level = 0;
    while (level < 4 && XkbKeycodeToKeysym(display_, keycode, 0, level) != keysym) ++level;
    if (level == 0 || level == 4) return {keycode, 0};
    XkbDescPtr xkb = XkbGetMap(display_, XkbKeyTypesMask | XkbKeySymsMask, XkbUseCoreKbd);
    // Shift is the fallback when the key type cannot be read or has no active entry for the level.
    unsigned mask = ShiftMask;
    if (xkb && xkb->map) {
        const XkbKeyTypePtr type = XkbKeyKeyType(xkb, keycode, 0);
        for (int i = 0; i < type->map_count; ++i) {
            if (type->map[i].active && type->map[i].level == level) {
                mask = type->map[i].mods.mask;
                break;
            }
        }
    }
    if (xkb) XkbFreeKeyboard(xkb, 0, True);
    return {keycode, mask};
}

// Keys to hold: the requested left-hand modifiers and one key for each modifier of the mask.
// Lock modifiers (Caps, Num) are never held, since pressing them would toggle them.
std::vector<KeyCode> XSession::modifier_keys(unsigned requested, unsigned x_mask) {
    if (requested & kShift) x_mask |= ShiftMask;
    if (requested & kControl) x_mask |= ControlMask;
    if (requested & kAlt) x_mask |= Mod1Mask;
    // The modifier bit that Num Lock sits on depends on the keymap, so it is looked up rather than
    // assumed.
    x_mask &= ~(LockMask | XkbKeysymToModifiers(display_, XK_Num_Lock));
    std::vector<KeyCode> keys;
    XModifierKeymap* map = XGetModifierMapping(display_);
    for (int index = 0; map && index < 8; ++index) {
        if (!(x_mask & (1u << index))) continue;
        // The map has eight rows of max_keypermod keycodes, in the same order as the mask bits,
        // padded with zeros. Shift and Control together (mask 5) pick rows 0 and 2, and the first
        // key in a row is enough to set its modifier.
        const KeyCode* codes = map->modifiermap + index * map->max_keypermod;
        const KeyCode* first =
            std::find_if(codes, codes + map->max_keypermod, [](KeyCode c) { return c != 0; });
        if (first != codes + map->max_keypermod) keys.push_back(*first);
    }
    if (map) XFreeModifiermap(map);
    return keys;
}

bool XSession::fake_key(KeyCode keycode, bool down) {
    return XTestFakeKeyEvent(display_, keycode, down ? True : False, CurrentTime) != 0;
}

bool XSession::press_key(KeySym keysym, unsigned modifiers) {
    if (!ok()) return false;
    apply_focus();
    // Resolved before anything is pressed, because it may change the keyboard mapping, and so that
    // a keysym without a key leaves no modifier held down.
    const KeyStroke stroke = stroke_for(keysym);
    if (!stroke.keycode) return false;
    const std::vector<KeyCode> held = modifier_keys(modifiers, stroke.needed_modifiers);
    for (KeyCode key : held) fake_key(key, true);
    fake_key(stroke.keycode, true);
    fake_key(stroke.keycode, false);
    // Modifiers are released in reverse order, after the key itself, so that both its press and
    // its release are seen with them held.
    for (auto key = held.rbegin(); key != held.rend(); ++key) fake_key(*key, false);
    XSync(display_, False);
    return true;
}

bool XSession::key_down(KeySym keysym) {
    if (!ok()) return false;
    apply_focus();
    const KeyStroke stroke = stroke_for(keysym);
    if (!stroke.keycode || !fake_key(stroke.keycode, true)) return false;
    XSync(display_, False);
    return true;
}

bool XSession::key_up(KeySym keysym) {
    if (!ok()) return false;
    const KeyStroke stroke = stroke_for(keysym);
    if (!stroke.keycode || !fake_key(stroke.keycode, false)) return false;
    XSync(display_, False);
    return true;
}

bool XSession::type_text(std::string_view text) {
    for (char c : text) {
        KeySym keysym = static_cast<unsigned char>(c);
        if (c == '\n') keysym = XK_Return;
        if (c == '\t') keysym = XK_Tab;
        if (c == '\b') keysym = XK_BackSpace;
        if (c == '\x1b') keysym = XK_Escape;
        // Printable ASCII has keysyms equal to its codes. The four control characters above became
        // keysyms from 0xFF00 up (Return is 0xFF0D) and pass; a byte such as 0xE9 is rejected,
        // with the text before it already typed.
        if (keysym < 0x20 || keysym > 0x7E) {
            if (keysym < 0xFF00) return false;  // not ASCII and not one of the named keys
        }
        if (!press_key(keysym)) return false;
    }
    return true;
}

bool XSession::click(Window window, int x, int y, unsigned button) {
    if (!ok()) return false;
    const Window root = DefaultRootWindow(display_);
    int root_x = 0, root_y = 0;
    Window child = 0;
    // XTest moves the pointer in root coordinates, so the point is translated first. The click
    // then lands on whatever window is on top at that place, and target_ is not changed.
    if (!XTranslateCoordinates(display_, window, root, x, y, &root_x, &root_y, &child)) {
        return false;
    }
    XTestFakeMotionEvent(display_, DefaultScreen(display_), root_x, root_y, CurrentTime);
    XTestFakeButtonEvent(display_, button, True, CurrentTime);
    XTestFakeButtonEvent(display_, button, False, CurrentTime);
    XSync(display_, False);
    return true;
}

WindowCapture XSession::capture(Window window) {
    const WindowSize size = window_size(window);
    if (size.width <= 0 || size.height <= 0) return {};
    XImage* image = XGetImage(display_, window, 0, 0, static_cast<unsigned>(size.width),
                              static_cast<unsigned>(size.height), AllPlanes, ZPixmap);
    if (!image) return {};
    WindowCapture result{size.width, size.height, {}};
    result.pixels.reserve(static_cast<size_t>(size.width) * static_cast<size_t>(size.height));
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            // Builds the pixel from its channels whatever the server's layout: red 0x12, green
            // 0x34 and blue 0x56 give 0xFF123456.
            result.pixels.push_back(0xFF000000u | channel(pixel, image->red_mask) << 16 |
                                    channel(pixel, image->green_mask) << 8 |
                                    channel(pixel, image->blue_mask));
        }
    }
    XDestroyImage(image);
    return result;
}

bool XSession::close_window(Window window) {
    if (!ok()) return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the event goes to the client that created the window. True means
    // only that the request was sent: the program decides whether to close, so use wait_exit to
    // see it end.
    const Status sent = XSendEvent(display_, window, False, NoEventMask, &event);
    XSync(display_, False);
    return sent != 0;
}
