// Keeps the key tables in line with the desktop's lock toggles and held modifier keys.
#include "host/private/threads.h"
#include "input/keyboard.h"
#include "platform/platform.h"

namespace {
constexpr int32_t kScrollLockOn = 200011;
constexpr int32_t kCapsLockOn = 100301;
constexpr int32_t kNumLockOn = 100300;
}  // namespace

void sync_keyboard_at_start_up() {
    KeyboardState state;
    if (query_keyboard_state(&state)) {
        if (state.scroll_lock_on) held_keys_add(kScrollLockOn);
        const struct {
            bool held;
            int32_t code;
        } keys[] = {{state.scroll_lock_held, 100302}, {state.shift_left, 100304},
                    {state.shift_right, 100303},      {state.ctrl_left, 100306},
                    {state.ctrl_right, 100305},       {state.alt_left, 100308},
                    {state.alt_right, 100307},        {state.caps_lock_on, kCapsLockOn},
                    {state.num_lock_on, kNumLockOn}};
        for (const auto& key : keys) {
            if (key.held) key_down(key.code);
        }
    }
    update_shift_flags();
    clear_key_buffers(1, 1);
}

void sync_lock_keys() {
    KeyboardState state;
    if (!keyboard_locks_may_have_changed()) return;
    if (!query_keyboard_state(&state)) return;
    if (state.scroll_lock_on != (is_key_held(kScrollLockOn) != 0)) {
        if (is_key_held(kScrollLockOn)) {
            held_keys_remove(kScrollLockOn);
        } else {
            held_keys_add(kScrollLockOn);
        }
        update_shift_flags();
    }
    for (auto [on, code] : {std::pair{state.caps_lock_on, kCapsLockOn},
                            std::pair{state.num_lock_on, kNumLockOn}}) {
        if (on == (is_key_held(code) != 0)) continue;
        if (is_key_held(code)) {
            key_up(code);
        } else {
            key_down(code);
        }
        update_shift_flags();
    }
}
