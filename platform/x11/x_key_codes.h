// Runtime key codes of X keys, read from their keysyms: a pure table, no Xlib calls.
#pragma once

#include <cstdint>

#include "platform/window_hooks.h"

// What the event's modifier state says, resolved against the key map.
struct XKeyContext {
    bool ctrl = false;      // a Control key is down
    bool num_lock = false;  // Num Lock's modifier is locked on
    // The single-byte code of a character beyond ASCII in the screen's code page, -1 when it
    // has none; nullptr: no such character has a byte.
    int32_t (*character_byte)(char32_t code_point) = nullptr;
};

inline constexpr int32_t kNoRuntimeKey = 0;   // a key the runtime has no code for
inline constexpr int32_t kBellCharacter = 7;  // stands for a character with no code page byte

// The key a keycode is, from its keysym at the first level: a Shift, Ctrl or Alt key's runtime
// code (100303-100308), 0 for any other key.
int32_t modifier_key_code(unsigned long base_keysym);
// The keypad key a keycode is: 0-9 for the digits (Ins, End, Down, PgDn, Left, centre, Right,
// Home, Up, PgUp), 10 Del/".", 11 "/", 12 "*", 13 "-", 14 "+", 15 Enter; -1 for other keys.
int32_t keypad_key_index(unsigned long base_keysym);
// The runtime key code of a press: base_keysym is the key's first-level keysym (which key it
// is), typed_keysym the one its shift level gives (what it types). ASCII characters keep their
// byte, others become their code page byte through the context; a character without one gives
// kBellCharacter; keys without a code give kNoRuntimeKey.
int32_t runtime_key_code(unsigned long base_keysym, unsigned long typed_keysym,
                         XKeyContext context);
// The character a keysym types (Latin-1, Unicode and the legacy character sets), 0 for none.
char32_t keysym_character(unsigned long keysym);
// The window's own command a key press gives under the held modifiers, Nothing for a key that
// goes to the program.
WindowCommand window_command_of(unsigned long base_keysym, bool shift, bool ctrl, bool alt);
