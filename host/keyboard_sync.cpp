// Keeps the key tables in line with the desktop's lock toggles and held modifier keys.
#include <atomic>

#include "host/control.h"
#include "host/private/threads.h"
#include "input/keyboard.h"
#include "platform/platform.h"

namespace {
// Set by the lock-key watch thread when the X server reports a toggle; cleared by the refresh
// thread as it compares the toggles.
std::atomic<bool> lock_change_reported{false};

// The refresh thread may be asleep until its next blink flip, or for a second.
void on_lock_key_change() {
    lock_change_reported.store(true, std::memory_order_release);
    refresh_wake.notify();
}
}  // namespace

void watch_lock_keys() { start_lock_key_watch(on_lock_key_change); }

void sync_keyboard_at_start_up() {
    KeyboardState state;
    if (query_keyboard_state(&state)) {
        if (state.scroll_lock_on) held_keys_add(kScrollLockState);
        const struct {
            bool held;
            int32_t code;
        } keys[] = {{state.scroll_lock_held, kKeyScrollLock}, {state.shift_left, kKeyShiftLeft},
                    {state.shift_right, kKeyShiftRight},      {state.ctrl_left, kKeyCtrlLeft},
                    {state.ctrl_right, kKeyCtrlRight},        {state.alt_left, kKeyAltLeft},
                    {state.alt_right, kKeyAltRight},          {state.caps_lock_on, kCapsLockState},
                    {state.num_lock_on, kNumLockState}};
        for (const auto& key : keys) {
            if (key.held) key_down(key.code);
        }
    }
    update_shift_flags();
    clear_key_buffers(1, 1);
}

void sync_lock_keys() {
    KeyboardState state;
    // Both asked each time: the first empties this thread's own queue of notifications.
    const bool may_have_changed = keyboard_locks_may_have_changed();
    if (!lock_change_reported.exchange(false, std::memory_order_acq_rel) && !may_have_changed) {
        return;
    }
    if (!query_keyboard_state(&state)) return;
    const bool scroll_lock_held = is_key_held(kScrollLockState) != 0;
    if (state.scroll_lock_on != scroll_lock_held) {
        if (scroll_lock_held) {
            held_keys_remove(kScrollLockState);
        } else {
            held_keys_add(kScrollLockState);
        }
        update_shift_flags();
    }
    set_lock_state(kCapsLockState, state.caps_lock_on);
    set_lock_state(kNumLockState, state.num_lock_on);
}
