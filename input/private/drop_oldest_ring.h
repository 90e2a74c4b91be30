// A ring with one writer and one reader that drops its oldest entry when it is full.
#pragma once

#include <atomic>
#include <cstdint>

// Capacity must be a power of two. The indexes count up without wrapping back (uint32_t
// arithmetic keeps their difference right), so "full" is write - read == Capacity.
// The writer publishes an entry with a release store of write_index; when the ring is full it
// drops the oldest entry by moving read_index with a compare-exchange, and the reader takes
// entries with a compare-exchange too, so an entry the writer dropped (and may be overwriting)
// is never returned.
template <typename T, uint32_t Capacity>
class DropOldestRing {
    static_assert((Capacity & (Capacity - 1)) == 0, "capacity must be a power of two");

  public:
    // Writer thread only.
    void push(T value) {
        const uint32_t write = write_index_.load(std::memory_order_relaxed);
        uint32_t read = read_index_.load(std::memory_order_acquire);
        if (write - read >= Capacity) {
            read_index_.compare_exchange_strong(read, read + 1, std::memory_order_acq_rel);
        }
        slots_[write % Capacity].store(value, std::memory_order_relaxed);
        write_index_.store(write + 1, std::memory_order_release);
    }

    // Writer thread only: the newest entry, or false when the ring is empty.
    bool newest(T* value) const {
        const uint32_t write = write_index_.load(std::memory_order_relaxed);
        if (write == read_index_.load(std::memory_order_acquire)) return false;
        *value = slots_[(write - 1) % Capacity].load(std::memory_order_relaxed);
        return true;
    }

    // Reader thread: takes the oldest entry, false when the ring is empty.
    bool pop(T* value) {
        uint32_t read = read_index_.load(std::memory_order_acquire);
        for (;;) {
            if (read == write_index_.load(std::memory_order_acquire)) return false;
            const T candidate = slots_[read % Capacity].load(std::memory_order_relaxed);
            if (read_index_.compare_exchange_weak(read, read + 1, std::memory_order_acq_rel)) {
                *value = candidate;
                return true;
            }
        }
    }

    // Reader thread (or either while the other is idle): forgets every entry.
    void clear() {
        read_index_.store(write_index_.load(std::memory_order_acquire), std::memory_order_release);
    }

  private:
    std::atomic<T> slots_[Capacity]{};
    std::atomic<uint32_t> write_index_{0};
    std::atomic<uint32_t> read_index_{0};
};
