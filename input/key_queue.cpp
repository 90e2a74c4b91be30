// key_queue: the 16-slot BIOS keyboard buffer in low_memory.
#include <atomic>

#include "host/control.h"
#include "host/low_memory.h"
#include "input/key_feed.h"
#include "input/keyboard.h"
#include "input/private/keyboard_state.h"

namespace {

// BIOS data area: head and tail are offsets from 0x400 of the slots 0x41E-0x43D.
constexpr uint32_t kHeadAddress = 0x41A;
constexpr uint32_t kTailAddress = 0x41C;
constexpr uint16_t kFirstSlot = 30;
constexpr uint16_t kLastSlot = 60;

// The head is moved only by the program thread (readers), the tail only by the key handlers.
// Each is one 16-bit store, released after the slot it hands over; low_memory is a global
// array of more than 16 bytes, which the x86-64 ABI aligns to 16, so the words are aligned.
std::atomic_ref<uint16_t> bios_word(uint32_t address) {
    return std::atomic_ref<uint16_t>(*reinterpret_cast<uint16_t*>(low_memory + address));
}

uint16_t next_slot(uint16_t offset) {
    return offset + 2 > kLastSlot ? kFirstSlot : static_cast<uint16_t>(offset + 2);
}

bool is_slot(uint16_t offset) {
    return offset >= kFirstSlot && offset <= kLastSlot && offset % 2 == 0;
}

// Set once at start-up; called on the program thread.
KeyWaitObserver key_wait_observer = nullptr;

}  // namespace

void set_key_wait_observer(KeyWaitObserver observer) { key_wait_observer = observer; }

// A program may have poked a tail outside the buffer; the key is then dropped rather than
// written over the rest of the BIOS data area.
bool key_queue_put(uint8_t character, uint8_t scan, bool wake) {
    const uint16_t tail = bios_word(kTailAddress).load(std::memory_order_relaxed);
    const uint16_t head = bios_word(kHeadAddress).load(std::memory_order_acquire);
    if (!is_slot(tail) || next_slot(tail) == head) return false;
    low_memory[kBiosDataArea + tail] = character;
    low_memory[kBiosDataArea + tail + 1] = scan;
    bios_word(kTailAddress).store(next_slot(tail), std::memory_order_release);
    if (wake) program_wake.notify();
    return true;
}

void key_queue_reset() {
    bios_word(kHeadAddress).store(kFirstSlot, std::memory_order_relaxed);
    bios_word(kTailAddress).store(kFirstSlot, std::memory_order_release);
}

int32_t take_queued_key() {
    key_feed_pump_for_reader();  // the reader makes the room the feed waits for
    const uint16_t head = bios_word(kHeadAddress).load(std::memory_order_relaxed);
    if (head == bios_word(kTailAddress).load(std::memory_order_acquire)) {
        if (key_wait_observer) key_wait_observer();
        return -1;
    }
    // Any 16-bit head stays inside low_memory: 0x400 + 0xFFFF + 1 is below its size.
    const int32_t character = low_memory[kBiosDataArea + head];
    const int32_t scan = low_memory[kBiosDataArea + head + 1];
    bios_word(kHeadAddress).store(next_slot(head), std::memory_order_release);
    return character | scan << 8;
}

void key_queue_clear() {
    bios_word(kHeadAddress)
        .store(bios_word(kTailAddress).load(std::memory_order_acquire), std::memory_order_release);
}

bool key_queue_empty() {
    return bios_word(kHeadAddress).load(std::memory_order_acquire) ==
           bios_word(kTailAddress).load(std::memory_order_acquire);
}
