// key_up: a key release as a key event and a break code, unless its press was taken.
#include "input/keyboard.h"
#include "input/private/key_translation.h"
#include "input/private/keyboard_state.h"

void key_up_locked(int32_t code) {
    if (code < 0) return;
    const KeyForm key = classify_key(code);
    held_remove(key.code);
    if (take_suppressed_release(key.code)) return;
    key_event_push(-key.queue_form, key.keypad);
    if (key.kind == KeyKind::Other) {
        if (key.scan != 0) scan_code_push(key.scan + 128);
        write_shift_flags();
        return;
    }
    if (!row_has_meaning(key.row)) return;
    scan_code_push(key.scan + 128);
    if (key.code == 0x5200) write_shift_flags();
}

void key_up(int32_t code) {
    std::lock_guard lock(key_handler_mutex);
    key_up_locked(code);
}
