// The keyboard's internal stores and the key classification shared by the handlers.
#pragma once

#include <cstdint>
#include <mutex>

// The window thread's handlers and the refresh thread's lock sync both write the stores
// below; this lock keeps them from interleaving. Program-thread readers never take it.
extern std::mutex key_handler_mutex;

// held_keys (writers hold key_handler_mutex).
bool held_contains(int32_t code);
void held_add(int32_t code);
void held_remove(int32_t code);
void held_reset();
bool shift_held();
bool ctrl_held();
bool alt_held();

// key_event_queue: a press as (code, keypad flag), a release as (-code, keypad flag).
void key_event_push(int32_t code, bool keypad);
void key_event_reset();

// scan_code_buffer: keyboard-port make and break codes; 0 stores nothing.
void scan_code_push(int32_t code);
void scan_code_reset();

// key_queue in the BIOS data area; false when it is full (the key is dropped). A put by the
// program thread itself (wake false) need not wake a key wait.
bool key_queue_put(uint8_t character, uint8_t scan, bool wake = true);
void key_queue_reset();  // head and tail back to the first slot
void key_queue_clear();  // reader side: head catches up with tail

// suppressed_releases: codes whose next release is swallowed.
void suppress_release(int32_t code);
bool take_suppressed_release(int32_t code);  // true (and the entry cleared) when it was there
void suppressed_reset();

// update_shift_flags without taking the lock.
void write_shift_flags();

// Trap and soft-key handling of step 5 and 6 of a key press; true when the key was taken.
struct KeyForm;
bool trap_key(const KeyForm& key);
bool expand_soft_key(const KeyForm& key);
void key_traps_reset();

// The handlers without taking the lock (macro expansion calls these).
void key_down_locked(int32_t code);
void key_up_locked(int32_t code);
void keyboard_handlers_reset();

enum class KeyKind { Character, Extended, Keypad, Other };

// What a key code stands for: its queue form, keypad flag, translation row and the data
// that key traps match against.
struct KeyForm {
    int32_t code;  // as handled: 200013 stands for 0
    KeyKind kind;
    int32_t queue_form;  // what key events and traps see
    bool keypad;         // a keypad key (key events carry the flag)
    int32_t row;         // key_translation_table row, -1 for Other
    uint8_t scan;        // make code; 0 when the key has none
    uint8_t own_class;   // trap shift flag bits the key itself sets (a modifier or lock)
    bool extended;       // trap flag bit 7: grey keys, keypad "/" and Enter, right Ctrl/Alt
};
KeyForm classify_key(int32_t code);
// The row's normal value is non-zero: the row has a meaning.
bool row_has_meaning(int32_t row);
