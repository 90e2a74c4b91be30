// classify_key: a key code's queue form, keypad flag, translation row and trap data.
#include "input/keyboard.h"
#include "input/private/key_translation.h"
#include "input/private/keyboard_state.h"

namespace {

// Modifier and lock keys: make code and the trap shift flag bits they stand for.
struct ModifierKey {
    int32_t code;
    uint8_t scan;
    uint8_t own_class;
};
constexpr ModifierKey kModifierKeys[] = {
    {kKeyShiftLeft, 42, 0x03}, {kKeyShiftRight, 54, 0x03}, {kKeyCtrlLeft, 29, 0x04},
    {kKeyCtrlRight, 29, 0x04}, {kKeyAltLeft, 56, 0x08},    {kKeyAltRight, 56, 0x08},
    {kNumLockState, 69, 0x20}, {kCapsLockState, 58, 0x40}, {kKeyScrollLock, 70, 0x00},
};

// Keys that an enhanced keyboard sends with the 0xE0 prefix (trap flag bit 7).
bool is_grey_key(int32_t code) {
    switch (code) {
        case 0x4700:
        case 0x4800:
        case 0x4900:
        case 0x4B00:
        case 0x4D00:
        case 0x4F00:
        case 0x5000:
        case 0x5100:
        case 0x5200:
        case 0x5300:
        case kKeypadPoint + 1:
        case kKeypadEnter:
        case kKeyCtrlRight:
        case kKeyAltRight:
            return true;
        default:
            return false;
    }
}

uint8_t row_scan(int32_t row) {
    return row_has_meaning(row) ? static_cast<uint8_t>(key_translation_table[row].scan) : 0;
}

// What a keypad key stands for: its row's Num Lock value for 100256-100271, its plain value
// for 200000-200010.
KeyForm keypad_form(KeyForm key, int32_t index, bool num_lock) {
    key.kind = KeyKind::Keypad;
    key.keypad = true;
    key.row = kKeypadRows + index;
    const KeyTranslationRow& row = key_translation_table[key.row];
    key.queue_form = num_lock ? row.num_lock : row.normal;
    key.scan = row_scan(key.row);
    return key;
}

KeyForm other_form(KeyForm key) {
    key.kind = KeyKind::Other;
    for (const ModifierKey& modifier : kModifierKeys) {
        if (modifier.code != key.code) continue;
        key.scan = modifier.scan;
        key.own_class = modifier.own_class;
    }
    return key;
}

}  // namespace

bool row_has_meaning(int32_t row) {
    if (row < 0 || row >= kTranslationRows) return false;
    const KeyTranslationRow& entry = key_translation_table[row];
    return row < kExtendedRows ? entry.scan != 0 : entry.normal != 0;
}

KeyForm classify_key(int32_t code) {
    KeyForm key{};
    key.code = code == 0 ? kKeyCodeZero : code;
    key.queue_form = key.code;
    key.row = -1;
    key.extended = is_grey_key(key.code);
    const int32_t c = key.code;
    if (c == kKeyCodeZero || (c > 0 && c < kExtendedRows)) {
        key.kind = KeyKind::Character;
        key.row = c == kKeyCodeZero ? 0 : c;
        key.scan = row_scan(key.row);
    } else if (c >= kExtendedRows && c < 65536) {
        key.kind = KeyKind::Extended;
        key.row = kExtendedRows + c / 256;
        key.scan = row_scan(key.row);
    } else if (c >= kKeypadDigit0 && c <= kKeypadEnter) {
        key = keypad_form(key, c - kKeypadDigit0, true);
    } else if (c >= kKeypadIns && c <= kKeypadDel) {
        key = keypad_form(key, c - kKeypadIns, false);
    } else {
        key = other_form(key);
    }
    return key;
}
