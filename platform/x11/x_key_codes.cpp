// Runtime key codes of X keys: modifiers and the keypad by the key itself, the rest by what
// the key types at its shift level.
#include "platform/x11/x_key_codes.h"

#include <X11/keysym.h>
#include <xkbcommon/xkbcommon.h>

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
    const char32_t character = keysym_character(typed);
    if (character == 0) return kNoRuntimeKey;
    if (character >= 0x20 && character <= 0x7E) return static_cast<int32_t>(character);
    const int32_t byte = context.character_byte ? context.character_byte(character) : -1;
    return byte >= 0x80 && byte <= 0xFF ? byte : kBellCharacter;
}

// xkbcommon knows every keysym's character; control characters are typed by the named keys.
char32_t keysym_character(unsigned long keysym) {
    const char32_t character = xkb_keysym_to_utf32(static_cast<xkb_keysym_t>(keysym));
    return character < 0x20 || character == 0x7F ? 0 : character;
}

WindowCommand window_command_of(unsigned long base, bool shift, bool ctrl, bool alt) {
    if (base == XK_Print && !alt) return WindowCommand::Screenshot;
    if (base == XK_Insert && shift && !ctrl && !alt) return WindowCommand::PasteClipboard;
    if (base == XK_v && shift && ctrl && !alt) return WindowCommand::PasteClipboard;
    return WindowCommand::Nothing;
}
