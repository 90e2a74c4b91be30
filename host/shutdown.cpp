// The shutdown sequence and the ways into it: a window close, a stop, a termination signal.
#include <atomic>
#include <cerrno>
#include <csignal>

#include "files/files.h"
#include "host/control.h"
#include "host/host.h"
#include "host/private/threads.h"
#include "platform/platform.h"

namespace {

// How long the shutdown waits for the program thread to park. A program thread busy inside
// one long runtime call (a string of bells, a loop without statements) never reaches a
// checkpoint; the process then ends without it, well inside the second a close may take.
constexpr int32_t kParkWaitMs = 500;
constexpr int32_t kParkPollMs = 16;

// Written by the signal handler (the signal's number, first one wins); read by the refresh
// thread. A lock-free atomic is what a signal handler may safely store to.
std::atomic<int32_t> pending_signal{0};
static_assert(std::atomic<int32_t>::is_always_lock_free);

// Set by the first thread that finishes the shutdown; any later caller waits for the exit.
std::atomic<bool> shutdown_claimed{false};

// The refresh thread may be asleep until its next blink flip: the futex wake-up that ends its
// sleep is a plain system call, safe in a handler; errno is the interrupted code's.
void note_signal(int signal) {
    const int saved_errno = errno;
    int32_t none = 0;
    pending_signal.compare_exchange_strong(none, signal, std::memory_order_relaxed);
    refresh_wake.notify();
    errno = saved_errno;
}

// Sleeps until the program thread has parked and the timer thread has ended, or the bound
// has passed; true when both finished.
bool wait_for_threads_to_finish(int32_t bound_ms) {
    const int64_t deadline = clock_ms() + bound_ms;
    while (threads_finished.load(std::memory_order_acquire) != 3) {
        if (clock_ms() >= deadline) return false;
        sleep_ms(kParkPollMs);
    }
    return true;
}

}  // namespace

int32_t exit_code_for_signal(int32_t signal) { return signal == SIGINT ? 0 : 128 + signal; }

void install_shutdown_signals() { catch_termination_signals(note_signal); }

int32_t shutdown_signal() { return pending_signal.load(std::memory_order_relaxed); }

void run_shutdown_sequence(int32_t exit_code) {
    // exit_in_progress before checkpoint_needed: the checkpoint that runs must see it.
    exit_in_progress.store(1, std::memory_order_release);
    checkpoint_needed.store(1, std::memory_order_release);
    program_wake.notify();
    wait_for_threads_to_finish(kParkWaitMs);
    finish_shutdown(exit_code);
}

void finish_shutdown(int32_t exit_code) {
    if (shutdown_claimed.exchange(true, std::memory_order_acq_rel)) {
        for (;;) sleep_ms(1000);
    }
    close_all_files();
    process_exit(exit_code);
}
