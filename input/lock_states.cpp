// Lock states (Caps Lock, Num Lock) brought in line with the desktop's toggles.
#include "input/keyboard.h"
#include "input/private/keyboard_state.h"

// The check and the change happen under one lock: the refresh thread's lock sync and the
// window thread's keypad keys both bring Num Lock in line, and must not both change it.
void set_lock_state(int32_t code, bool on) {
    std::lock_guard lock(key_handler_mutex);
    if (held_contains(code) == on) return;
    if (on) {
        key_down_locked(code);
    } else {
        key_up_locked(code);
    }
    write_shift_flags();
}
