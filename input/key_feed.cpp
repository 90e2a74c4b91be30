// key_feed: pasted or scripted text fed into key_queue at the rate the program takes keys.
#include "input/key_feed.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>

#include "host/control.h"
#include "input/keyboard.h"
#include "input/private/key_translation.h"
#include "input/private/keyboard_state.h"

namespace {

// The waiting text from `start` on. Taken before key_handler_mutex, never after it.
std::mutex feed_mutex;
std::condition_variable feed_drained;  // notified when the feed falls below wanted_below
size_t wanted_below = 0;               // what a waiting reader waits for, 0: none waits
std::string waiting;                   // under feed_mutex
size_t start = 0;                      // under feed_mutex
// The number of waiting bytes, written under feed_mutex, read without it: the program
// thread's reads of an empty feed cost one load.
std::atomic<size_t> waiting_count{0};

constexpr uint8_t kNoScan = 0;  // a character without a key of its own

uint8_t scan_of(uint8_t character) {
    return row_has_meaning(character) ? static_cast<uint8_t>(key_translation_table[character].scan)
                                      : kNoScan;
}

// One character as a press and release of its key, with no modifier: the key events, the
// port codes and the buffer as a typed key leaves them. False (nothing changed) when the
// buffer is full. Under key_handler_mutex.
bool type_character(uint8_t character) {
    const uint8_t scan = scan_of(character);
    if (!key_queue_put(character, scan, false)) return false;
    key_event_push(character == 0 ? kKeyCodeZero : character, false);
    key_event_push(-(character == 0 ? kKeyCodeZero : character), false);
    if (scan != kNoScan) {
        scan_code_push(scan);
        scan_code_push(scan + 128);
    }
    key_pressed.store(1, std::memory_order_relaxed);
    return true;
}

// Under feed_mutex. One wake-up for the whole batch, when asked for.
void pump_locked(bool wake) {
    size_t moved = 0;
    {
        std::lock_guard keys(key_handler_mutex);
        while (start + moved < waiting.size() &&
               type_character(static_cast<uint8_t>(waiting[start + moved]))) {
            ++moved;
        }
    }
    if (moved == 0) return;
    if (wake) program_wake.notify();
    start += moved;
    // Compacted once the taken part is the larger: each byte is moved at most once more.
    if (start == waiting.size()) {
        waiting.clear();
        start = 0;
    } else if (start > waiting.size() / 2) {
        waiting.erase(0, start);
        start = 0;
    }
    waiting_count.store(waiting.size() - start, std::memory_order_release);
    if (waiting.size() - start < wanted_below) feed_drained.notify_all();
}

}  // namespace

void key_feed_push(std::string_view cp437_bytes) {
    if (cp437_bytes.empty()) return;
    std::lock_guard lock(feed_mutex);
    waiting.append(cp437_bytes);
    waiting_count.store(waiting.size() - start, std::memory_order_release);
    pump_locked(true);
}

bool key_feed_pending() { return waiting_count.load(std::memory_order_acquire) != 0; }

size_t key_feed_size() { return waiting_count.load(std::memory_order_acquire); }

void key_feed_pump() {
    if (!key_feed_pending()) return;
    std::lock_guard lock(feed_mutex);
    pump_locked(true);
}

void key_feed_pump_for_reader() {
    if (!key_feed_pending()) return;
    std::lock_guard lock(feed_mutex);
    pump_locked(false);
}

void key_feed_wait_below(size_t bytes, int timeout_ms) {
    std::unique_lock lock(feed_mutex);
    wanted_below = bytes;
    feed_drained.wait_for(lock, std::chrono::milliseconds(timeout_ms),
                          [bytes] { return waiting.size() - start < bytes; });
    wanted_below = 0;
}

void key_feed_reset() {
    std::lock_guard lock(feed_mutex);
    waiting.clear();
    waiting.shrink_to_fit();
    start = 0;
    waiting_count.store(0, std::memory_order_release);
    feed_drained.notify_all();
}
