// Raw mode and the alternate screen, and giving both back on every way out of the process.
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "display/frame_control.h"
#include "host/control.h"
#include "platform/platform.h"
#include "terminal/private/terminal_state.h"

std::atomic<bool> terminal_raw{false};
std::atomic<bool> terminal_resized{false};

namespace {

// Written once by tty_enter before any thread or handler may restore.
termios saved_mode;

// The alternate screen with autowrap off (a write into the last column must not scroll), and
// bracketed paste, so that a paste arrives as text rather than as keys.
constexpr char kEnter[] = "\x1b[?1049h\x1b[?7l\x1b[?2004h\x1b[?25l\x1b[0m\x1b[2J";
// Colours, cursor shape and visibility, bracketed paste, autowrap, the normal screen.
constexpr char kLeave[] = "\x1b[0m\x1b[0 q\x1b[?25h\x1b[?2004l\x1b[?7h\x1b[?1049l";

void write_raw(const char* bytes, size_t count) {
    while (count > 0) {
        const ssize_t n = write(STDOUT_FILENO, bytes, count);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        bytes += n;
        count -= static_cast<size_t>(n);
    }
}

// A crash: give the terminal back, then let the signal do what it would have done.
void on_crash_signal(int number) {
    terminal_restore();
    signal(number, SIG_DFL);
    raise(number);
}

// A new size is a page change to the refresh thread, which sleeps until there is one. The
// wake-up is an atomic and a futex call, both safe in a handler; errno is the interrupted code's.
void on_resize_signal(int) {
    const int saved_errno = errno;
    terminal_resized.store(true, std::memory_order_relaxed);
    note_page_changed();
    errno = saved_errno;
}

void install(int number, void (*handler)(int), int flags) {
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = handler;
    action.sa_flags = flags;
    sigemptyset(&action.sa_mask);
    sigaction(number, &action, nullptr);
}

void install_handlers() {
    // SIGINT, SIGTERM and SIGHUP are the host's: its shutdown ends through process_exit, which
    // gives the terminal back.
    for (int number : {SIGSEGV, SIGBUS, SIGABRT, SIGILL}) {
        install(number, on_crash_signal, SA_RESETHAND | SA_NODEFER);
    }
    install(SIGWINCH, on_resize_signal, SA_RESTART);
    signal(SIGPIPE, SIG_IGN);
}

}  // namespace

void terminal_restore() {
    if (!terminal_raw.exchange(false)) return;
    write_raw(kLeave, sizeof kLeave - 1);
    tcsetattr(STDIN_FILENO, TCSADRAIN, &saved_mode);
}

bool tty_enter() {
    if (tcgetattr(STDIN_FILENO, &saved_mode) != 0) return false;
    termios raw = saved_mode;
    raw.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    raw.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    raw.c_cflag |= CS8;
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    install_handlers();
    set_exit_cleanup(terminal_exit);
    std::atexit(terminal_exit);
    if (tcsetattr(STDIN_FILENO, TCSADRAIN, &raw) != 0) return false;
    terminal_raw.store(true);
    write_raw(kEnter, sizeof kEnter - 1);
    return true;
}

void terminal_write(const std::string& bytes) {
    if (!terminal_raw.load(std::memory_order_relaxed)) return;
    write_raw(bytes.data(), bytes.size());
}
