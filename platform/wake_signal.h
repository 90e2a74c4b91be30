// A counter that threads can sleep on until another thread bumps it.
#pragma once

#include <atomic>
#include <cstdint>

// Waiters read the count, check their condition, then sleep until the count moves on: a bump
// between the read and the sleep is not lost. Any thread may notify or wait.
class WakeSignal {
  public:
    uint32_t count() const { return count_.load(std::memory_order_acquire); }
    // Bumps the count and wakes every waiter; with none waiting it costs no system call.
    void notify();
    // Sleeps until the count differs from seen or timeout_ms have passed (a safety net, so
    // that a forgotten notify only delays a waiter).
    void wait_for_change(uint32_t seen, int32_t timeout_ms) const;

  private:
    std::atomic<uint32_t> count_{0};
    // Threads inside wait_for_change. A notifier that sees none skips the wake-up: a waiter
    // counts itself before the kernel compares the count, so it then sees the bump.
    mutable std::atomic<uint32_t> waiters_{0};
};
