// Paths, standard streams and named threads on POSIX.
#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "platform/platform.h"

bool change_directory(const std::string& path) { return ::chdir(path.c_str()) == 0; }

bool remove_file(const std::string& path) { return ::unlink(path.c_str()) == 0; }

std::string program_short_name() { return program_invocation_short_name; }

void write_to_stderr(const std::string& text) {
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, text.data(), text.size());
}

bool standard_streams_are_terminal() { return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO); }

void start_named_thread(void (*entry)(), const char* name) {
    std::thread thread([entry] {
        set_extended_precision();
        entry();
    });
    // Named so that per-thread figures (top -H, /proc/PID/task) say which thread is which.
    pthread_setname_np(thread.native_handle(), name);
    thread.detach();
}
