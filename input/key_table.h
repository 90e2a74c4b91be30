// The key-trap and soft-key table shared by the keyboard handler and the KEY statements.
#pragma once

#include <cstdint>

struct string_desc;

struct key_table_entry {
    intptr_t definition;    // non-zero when a trap handler is defined
    uint8_t trap_state;     // 0 off, 1 on, other values stopped
    uint8_t pending_count;  // traps waiting for the next checkpoint
    int32_t key_code;
    int32_t alternate_code;
    uint8_t trap_scan_code;    // user-defined keys (entries 15-29)
    uint8_t trap_shift_flags;  // bits 0-1 Shift, 2 Ctrl, 3 Alt, 5 Num Lock, 6 Caps Lock, 7 extended
    string_desc* soft_key_text;  // null or a permanent string of at most 15 characters
};

inline constexpr int kKeyTableSize = 32;
// Written by the program thread (KEY statements); read by the key handler on the window thread.
extern key_table_entry key_table[kKeyTableSize];
