// Key traps and soft-key macros: the key_table lookups of a key press.
#include <algorithm>

#include "host/control.h"
#include "input/key_table.h"
#include "input/keyboard.h"
#include "input/private/keyboard_state.h"
#include "strings/strings.h"

namespace {

// Set while a soft-key text is fed in; key handlers only (under key_handler_mutex).
bool expanding_macro = false;

constexpr uint8_t kTrapShift = 0x03, kTrapCtrl = 0x04, kTrapAlt = 0x08;
constexpr uint8_t kTrapNumLock = 0x20, kTrapCapsLock = 0x40, kTrapExtended = 0x80;

// A modifier the key itself is not must be held exactly when the entry asks for it.
bool modifier_matches(uint8_t flags, uint8_t own_class, uint8_t bits, bool held) {
    return (own_class & bits) != 0 || ((flags & bits) != 0) == held;
}

// A key the program defined by scan code and shift flags.
bool matches_user_key(const key_table_entry& entry, const KeyForm& key) {
    const uint8_t flags = entry.trap_shift_flags;
    if (entry.trap_scan_code == 0 || entry.trap_scan_code != key.scan) return false;
    if (!modifier_matches(flags, key.own_class, kTrapShift, shift_held())) return false;
    if (!modifier_matches(flags, key.own_class, kTrapCtrl, ctrl_held())) return false;
    if (!modifier_matches(flags, key.own_class, kTrapAlt, alt_held())) return false;
    if ((flags & kTrapNumLock) && !held_contains(kNumLockState)) return false;
    if ((flags & kTrapCapsLock) && !held_contains(kCapsLockState)) return false;
    return ((flags & kTrapExtended) != 0) == key.extended;
}

bool matches_code(const key_table_entry& entry, const KeyForm& key) {
    return entry.key_code == key.queue_form || entry.alternate_code == key.code;
}

bool trap_armed(const key_table_entry& entry) {
    return entry.trap_state != 0 && entry.definition != 0;
}

key_table_entry* find_trap(const KeyForm& key) {
    for (key_table_entry& entry : key_table) {
        if (trap_armed(entry) && matches_user_key(entry, key)) return &entry;
    }
    for (key_table_entry& entry : key_table) {
        if (trap_armed(entry) && matches_code(entry, key)) return &entry;
    }
    return nullptr;
}

}  // namespace

// A trapped key runs its handler at the next statement checkpoint and goes nowhere else.
bool trap_key(const KeyForm& key) {
    if (expanding_macro) return false;
    key_table_entry* entry = find_trap(key);
    if (!entry) return false;
    if (entry->trap_state == 1) {
        entry->pending_count = static_cast<uint8_t>(std::min(entry->pending_count + 1, 255));
    } else {
        entry->pending_count = 1;
    }
    checkpoint_needed.store(1, std::memory_order_release);
    program_wake.notify();  // a delay sleeping until its end serves the trap now
    suppress_release(key.code);
    return true;
}

// A key with a soft-key text types the text instead of itself. Not inside an expansion, so a
// text can never expand itself again.
bool expand_soft_key(const KeyForm& key) {
    if (expanding_macro) return false;
    for (const key_table_entry& entry : key_table) {
        const string_desc* text = entry.soft_key_text;
        if (!text || !text->chars || text->len <= 0 || !matches_code(entry, key)) continue;
        suppress_release(key.code);
        // Copied first: the program thread owns the string.
        uint8_t characters[256];
        const int32_t length = std::min<int32_t>(text->len, sizeof characters);
        std::copy_n(text->chars, length, characters);
        expanding_macro = true;
        for (int32_t i = 0; i < length; ++i) {
            key_down_locked(characters[i]);
            key_up_locked(characters[i]);
        }
        expanding_macro = false;
        return true;
    }
    return false;
}

void key_traps_reset() { expanding_macro = false; }
