// key_event_queue: presses and releases in order, for programs that read key events.
#include "input/keyboard.h"
#include "input/private/drop_oldest_ring.h"
#include "input/private/keyboard_state.h"

namespace {

// Code in the low 32 bits, keypad flag in the high 32 bits. Written by the key handlers,
// read by the program thread.
DropOldestRing<uint64_t, 8192> key_events;

}  // namespace

void key_event_push(int32_t code, bool keypad) {
    key_events.push(static_cast<uint32_t>(code) | (uint64_t{keypad} << 32));
}

void key_event_reset() { key_events.clear(); }

int32_t next_key_event() {
    int32_t keypad = 0;
    return next_key_event_with_flag(&keypad);
}

int32_t next_key_event_with_flag(int32_t* keypad) {
    uint64_t entry = 0;
    *keypad = 0;
    if (!key_events.pop(&entry)) return 0;
    *keypad = static_cast<int32_t>(entry >> 32);
    return static_cast<int32_t>(static_cast<uint32_t>(entry));
}
