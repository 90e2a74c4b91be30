// Runtime key codes of X keys: modifiers and the keypad by the key itself, the rest by what
// the key types at its shift level.
#include "platform/x11/x_key_codes.h"

#include <X11/keysym.h>

#include <cstddef>

namespace {

constexpr int32_t kKeypadDigit0 = 100256;  // keypad keys with Num Lock on, and "/" to Enter
constexpr int32_t kKeypadIns = 200000;     // keypad 0-9 and "." with Num Lock off
constexpr int32_t kKeyPause = 100019;
constexpr int32_t kKeyScrollLock = 100302;
constexpr int32_t kKeyBreak = 100318;

struct KeysymCode {
    unsigned long keysym;
    int32_t code;
};

constexpr KeysymCode kModifierKeys[] = {
    {XK_Shift_L, 100304}, {XK_Shift_R, 100303}, {XK_Control_L, 100306}, {XK_Control_R, 100305},
    {XK_Alt_L, 100308},   {XK_Alt_R, 100307},   {XK_Meta_L, 100308},    {XK_Meta_R, 100307},
};

// Both keysyms a keypad key can carry first (Num Lock off and on layouts differ).
constexpr KeysymCode kKeypadKeys[] = {
    {XK_KP_Insert, 0},    {XK_KP_0, 0},         {XK_KP_End, 1},        {XK_KP_1, 1},
    {XK_KP_Down, 2},      {XK_KP_2, 2},         {XK_KP_Next, 3},       {XK_KP_3, 3},
    {XK_KP_Left, 4},      {XK_KP_4, 4},         {XK_KP_Begin, 5},      {XK_KP_5, 5},
    {XK_KP_Right, 6},     {XK_KP_6, 6},         {XK_KP_Home, 7},       {XK_KP_7, 7},
    {XK_KP_Up, 8},        {XK_KP_8, 8},         {XK_KP_Prior, 9},      {XK_KP_9, 9},
    {XK_KP_Delete, 10},   {XK_KP_Decimal, 10},  {XK_KP_Separator, 10}, {XK_KP_Divide, 11},
    {XK_KP_Multiply, 12}, {XK_KP_Subtract, 13}, {XK_KP_Add, 14},       {XK_KP_Enter, 15},
};

// Keys that type a control character or are one of the PC's grey and function keys.
constexpr KeysymCode kNamedKeys[] = {
    {XK_BackSpace, 8}, {XK_Tab, 9},         {XK_ISO_Left_Tab, 9}, {XK_Return, 13},
    {XK_Escape, 27},   {XK_Delete, 0x5300}, {XK_Insert, 0x5200},  {XK_Home, 0x4700},
    {XK_End, 0x4F00},  {XK_Prior, 0x4900},  {XK_Next, 0x5100},    {XK_Left, 0x4B00},
    {XK_Up, 0x4800},   {XK_Right, 0x4D00},  {XK_Down, 0x5000},    {XK_F1, 0x3B00},
    {XK_F2, 0x3C00},   {XK_F3, 0x3D00},     {XK_F4, 0x3E00},      {XK_F5, 0x3F00},
    {XK_F6, 0x4000},   {XK_F7, 0x4100},     {XK_F8, 0x4200},      {XK_F9, 0x4300},
    {XK_F10, 0x4400},  {XK_F11, 0x8500},    {XK_F12, 0x8600},
};

template <std::size_t N>
int32_t look_up(const KeysymCode (&table)[N], unsigned long keysym, int32_t missing) {
    for (const KeysymCode& entry : table) {
        if (entry.keysym == keysym) return entry.code;
    }
    return missing;
}

// Unicode keysyms are 0x1000000 plus the code point.
constexpr unsigned long kUnicodeKeysyms = 0x1000000, kLastUnicodeKeysym = 0x110FFFF;

// A character the window system can give as one Latin-1 byte: that byte, else -1.
int32_t latin1_byte(unsigned long keysym) {
    if (keysym >= kUnicodeKeysyms && keysym <= kUnicodeKeysyms + 0xFF) keysym -= kUnicodeKeysyms;
    if ((keysym >= 0x20 && keysym <= 0x7E) || (keysym >= 0xA0 && keysym <= 0xFF)) {
        return static_cast<int32_t>(keysym);
    }
    return -1;
}

// A keysym that types a character outside Latin-1: the legacy character sets (Latin-2 to
// Cyrillic, Greek, the currency signs with the euro...) below the dead and function keys, and
// Unicode keysyms.
bool other_character(unsigned long keysym) {
    return (keysym >= 0x100 && keysym < 0xFE00) ||
           (keysym > kUnicodeKeysyms + 0xFF && keysym <= kLastUnicodeKeysym);
}

// Pause, Break and Scroll Lock as the runtime's control keys: with Ctrl both are Break.
int32_t control_key_code(unsigned long base, bool ctrl) {
    switch (base) {
        case XK_Pause:
            return ctrl ? kKeyBreak : kKeyPause;
        case XK_Break:
            return kKeyBreak;
        case XK_Scroll_Lock:
            return ctrl ? kKeyBreak : kKeyScrollLock;
        default:
            return kNoRuntimeKey;
    }
}

}  // namespace

int32_t modifier_key_code(unsigned long base_keysym) {
    return look_up(kModifierKeys, base_keysym, 0);
}

int32_t keypad_key_index(unsigned long base_keysym) {
    return look_up(kKeypadKeys, base_keysym, -1);
}

int32_t runtime_key_code(unsigned long base, unsigned long typed, XKeyContext context) {
    if (const int32_t modifier = modifier_key_code(base)) return modifier;
    if (const int32_t index = keypad_key_index(base); index >= 0) {
        if (index <= 10 && !context.num_lock) return kKeypadIns + index;
        return kKeypadDigit0 + index;
    }
    if (const int32_t control = control_key_code(base, context.ctrl)) return control;
    if (const int32_t named = look_up(kNamedKeys, typed, 0)) return named;
    if (const int32_t byte = latin1_byte(typed); byte >= 0) return byte;
    return other_character(typed) ? kBellCharacter : kNoRuntimeKey;
}
