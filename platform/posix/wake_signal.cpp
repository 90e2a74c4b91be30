// WakeSignal on the Linux futex: a waiter costs no CPU until it is woken.
#include "platform/wake_signal.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <climits>
#include <ctime>

static_assert(sizeof(std::atomic<uint32_t>) == sizeof(uint32_t) &&
                  std::atomic<uint32_t>::is_always_lock_free,
              "the futex word is the atomic itself");

namespace {
long futex(const std::atomic<uint32_t>* word, int op, uint32_t value, const timespec* timeout) {
    return syscall(SYS_futex, reinterpret_cast<const uint32_t*>(word), op, value, timeout, nullptr, 0);
}
}  // namespace

// Both sides order their two steps with sequentially consistent operations: a notifier bumps
// the count and then looks for waiters; a waiter counts itself and then lets the kernel look
// at the count. One of them always sees the other.
void WakeSignal::notify() {
    count_.fetch_add(1, std::memory_order_seq_cst);
    if (waiters_.load(std::memory_order_seq_cst) == 0) return;
    futex(&count_, FUTEX_WAKE_PRIVATE, INT_MAX, nullptr);
}

void WakeSignal::wait_for_change(uint32_t seen, int32_t timeout_ms) const {
    if (timeout_ms < 0) timeout_ms = 0;
    const timespec timeout{timeout_ms / 1000, static_cast<long>(timeout_ms % 1000) * 1000000L};
    // The kernel compares the word with seen before sleeping; a spurious or early return only
    // makes the caller look again.
    waiters_.fetch_add(1, std::memory_order_seq_cst);
    futex(&count_, FUTEX_WAIT_PRIVATE, seen, &timeout);
    waiters_.fetch_sub(1, std::memory_order_seq_cst);
}
