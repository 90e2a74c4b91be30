// WakeSignal on Windows: one process-wide condition variable serves every signal; a waiter
// woken for another signal's bump looks at its own count and sleeps again.
#include "platform/wake_signal.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {
std::mutex wake_mutex;
std::condition_variable wake_condition;
}  // namespace

void WakeSignal::notify() {
    {
        std::lock_guard<std::mutex> lock(wake_mutex);
        count_.fetch_add(1, std::memory_order_acq_rel);
    }
    wake_condition.notify_all();
}

void WakeSignal::wait_for_change(uint32_t seen, int32_t timeout_ms) const {
    if (timeout_ms < 0) timeout_ms = 0;
    std::unique_lock<std::mutex> lock(wake_mutex);
    wake_condition.wait_for(lock, std::chrono::milliseconds(timeout_ms),
                            [&] { return count_.load(std::memory_order_acquire) != seen; });
}
