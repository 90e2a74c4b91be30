// key_down: a key press through program control, traps, macros, key events and the buffers.
#include <utility>

#include "display/fullscreen.h"
#include "host/control.h"
#include "input/keyboard.h"
#include "input/private/key_translation.h"
#include "input/private/keyboard_state.h"

std::atomic<int32_t> key_pressed{0};

namespace {

constexpr int32_t kKeyIns = 0x5200;
constexpr int32_t kKeyF4 = 0x3E00;

// Alt+Enter steps the full-screen mode once the handler lock is released. Under the lock.
int32_t fullscreen_steps_owed = 0;

bool is_break(int32_t c) {
    return c == kKeyBreak || ((c == kKeyScrollLock || c == kKeyBreakWithCtrl) && ctrl_held());
}

// Break, Alt+F4, Pause, the key that ends a pause, Alt+Enter: true when the key was taken.
bool program_control_key(int32_t c) {
    if (is_break(c) || (c == kKeyF4 && alt_held())) {
        request_stop();
        return true;
    }
    if (c == kKeyPause || (c == kNumLockState && ctrl_held())) {
        program_paused.fetch_or(1, std::memory_order_relaxed);
        checkpoint_needed.store(1, std::memory_order_release);
        program_wake.notify();  // a delay sleeping until its end pauses now
        return true;
    }
    if (program_paused.load(std::memory_order_relaxed) & 1) {
        program_paused.fetch_and(static_cast<uint8_t>(~1), std::memory_order_release);
        return true;
    }
    if (c == 13 && alt_held()) {
        ++fullscreen_steps_owed;
        return true;
    }
    return false;
}

void toggle_state(int32_t code) {
    if (held_contains(code)) {
        held_remove(code);
    } else {
        held_add(code);
    }
}

// The BIOS value of a meaningful row for the modifiers held now; the later rule wins.
int32_t column_value(const KeyForm& key) {
    const KeyTranslationRow& row = key_translation_table[key.row];
    const bool shift = shift_held();
    int32_t value = shift ? row.shift : row.normal;
    const bool digit_or_point = key.kind == KeyKind::Keypad && key.row <= kKeypadRows + 10;
    if (digit_or_point && held_contains(kNumLockState))
        value = shift ? row.num_lock_shift : row.num_lock;
    if (ctrl_held()) value = row.ctrl;
    if (alt_held()) value = row.alt;
    return value;
}

void queue_value(int32_t value, uint8_t scan) {
    if (value == 0) return;
    if (value < 256) {
        key_queue_put(static_cast<uint8_t>(value), scan);
    } else {
        key_queue_put(0, static_cast<uint8_t>(value >> 8));
    }
}

// Modifiers and locks reach only the port and the shift bytes.
void store_modifier(const KeyForm& key, bool already_held) {
    if (key.code == kKeyScrollLock && !already_held && !ctrl_held()) toggle_state(kScrollLockState);
    scan_code_push(key.scan);
    write_shift_flags();
}

void store_key(const KeyForm& key, bool already_held) {
    if (key.kind == KeyKind::Other) {
        store_modifier(key, already_held);
        return;
    }
    if (!row_has_meaning(key.row)) {
        // No BIOS meaning: the key goes in as it came.
        if (key.kind == KeyKind::Character) key_queue_put(static_cast<uint8_t>(key.row), 0);
        if (key.kind == KeyKind::Extended) key_queue_put(0, static_cast<uint8_t>(key.code >> 8));
        return;
    }
    scan_code_push(key.scan);
    if (key.code == kKeyIns && !already_held && !alt_held() && !ctrl_held() && !shift_held()) {
        toggle_state(kInsertState);
        write_shift_flags();
    }
    queue_value(column_value(key), key.scan);
}

}  // namespace

void key_down_locked(int32_t code) {
    if (code < 0) return;
    const KeyForm key = classify_key(code);
    // Ins and Scroll Lock toggle a state only on a new press, not on the window's key repeat.
    const bool already_held =
        (key.code == kKeyIns || key.code == kKeyScrollLock) && held_contains(key.code);
    held_add(key.code);
    key_pressed.store(1, std::memory_order_relaxed);
    if (program_control_key(key.code)) return;
    if (trap_key(key) || expand_soft_key(key)) return;
    key_event_push(key.queue_form, key.keypad);
    store_key(key, already_held);
}

void key_down(int32_t code) {
    int32_t fullscreen_steps = 0;
    {
        std::lock_guard lock(key_handler_mutex);
        key_down_locked(code);
        fullscreen_steps = std::exchange(fullscreen_steps_owed, 0);
    }
    for (; fullscreen_steps > 0; --fullscreen_steps) step_fullscreen_mode();
}

void keyboard_handlers_reset() { fullscreen_steps_owed = 0; }
