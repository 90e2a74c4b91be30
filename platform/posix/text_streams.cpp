// Standard streams and output files through POSIX.
#include "platform/text_streams.h"

#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/platform.h"

namespace {

bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        // write may accept only part of the bytes: the loop drops what went out and sends the
        // rest. Empty input succeeds without a call.
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        // A return of 0 counts as failure too, so the loop cannot spin without progress.
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// Written once by standard_input_keys_one_by_one before other threads run.
termios saved_input_mode;
// Set while the mode is changed; cleared by the first restore (any thread, exit included).
std::atomic<bool> input_mode_changed{false};

void restore_at_exit() { restore_standard_input_mode(); }

}  // namespace

bool standard_input_is_terminal() { return isatty(STDIN_FILENO) == 1; }
bool standard_output_is_terminal() { return isatty(STDOUT_FILENO) == 1; }
bool standard_error_is_terminal() { return isatty(STDERR_FILENO) == 1; }

size_t read_standard_input(char* buffer, size_t size) {
    for (;;) {
        const ssize_t n = read(STDIN_FILENO, buffer, size);
        if (n < 0 && errno == EINTR) continue;
        return n > 0 ? static_cast<size_t>(n) : 0;
    }
}

bool write_standard_output(std::string_view bytes) { return write_all(STDOUT_FILENO, bytes); }
bool write_standard_error(std::string_view bytes) { return write_all(STDERR_FILENO, bytes); }

int open_output_file(const char* path, std::string* error) {
    const int file = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (file < 0 && error) *error = std::strerror(errno);
    return file;
}

bool write_output_file(int file, std::string_view bytes) { return write_all(file, bytes); }

void ignore_broken_pipe() { signal(SIGPIPE, SIG_IGN); }

bool standard_input_keys_one_by_one() {
    // Fails when standard input is not a terminal, before any exit handler is registered.
    if (tcgetattr(STDIN_FILENO, &saved_input_mode) != 0) return false;
    termios keys = saved_input_mode;
    keys.c_lflag &= ~(ICANON | ECHO | ECHONL);
    // A read blocks until at least one byte is there, with no timer.
    keys.c_cc[VMIN] = 1;
    keys.c_cc[VTIME] = 0;
    // Registering before the mode changes is harmless: if tcsetattr then fails, input_mode_changed
    // stays false and the handlers do nothing.
    set_exit_cleanup(restore_at_exit);
    std::atexit(restore_at_exit);
    if (tcsetattr(STDIN_FILENO, TCSADRAIN, &keys) != 0) return false;
    input_mode_changed.store(true);
    return true;
}

void restore_standard_input_mode() {
    // The exchange lets one caller through per mode change, so the explicit restore and the exit
    // handlers can all run, in any order, and the terminal is set back once.
    if (!input_mode_changed.exchange(false)) return;
    // TCSADRAIN lets pending output finish first and, unlike TCSAFLUSH, keeps typed input not yet
    // read.
    tcsetattr(STDIN_FILENO, TCSADRAIN, &saved_input_mode);
}
