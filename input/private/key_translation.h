// The BIOS key translation table: what each key code produces with each modifier.
#pragma once

#include <array>
#include <cstdint>

// One row: the key code, its scan code and the BIOS key values per column. A value below 256
// is a character (stored with the row's scan code), 256 and above is scan code x 256 (stored
// as character 0 and that scan code), 0 produces no key.
struct KeyTranslationRow {
    int32_t code;
    int32_t scan;
    int32_t normal, shift, ctrl, alt;
    int32_t num_lock;
    int32_t unused_1, unused_2;  // always 0
    int32_t num_lock_shift;
};

// Rows 0-255 character keys, 256 + scan the extended keys, 512-527 the keypad keys.
inline constexpr int32_t kExtendedRows = 256;
inline constexpr int32_t kKeypadRows = 512;
inline constexpr int32_t kTranslationRows = 528;

extern const std::array<KeyTranslationRow, kTranslationRows> key_translation_table;
