// Runtime key codes of X keys: which key it is and what it types, under Ctrl and Num Lock.
#include "platform/x11/x_key_codes.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include "display/fonts.h"

namespace {

TEST(XKeyCodes, EachKeyGivesItsRuntimeCode) {
    struct Case {
        const char* name;
        unsigned long base, typed;
        bool ctrl, num_lock;
        int32_t code;
    };
    const Case cases[] = {
        // Modifiers by the key, whatever its level types (Alt with Shift types Meta_L).
        {"Alt with Shift", XK_Alt_L, XK_Meta_L, false, false, 100308},
        {"right Alt", XK_Alt_R, XK_Alt_R, false, false, 100307},
        {"left Shift", XK_Shift_L, XK_Shift_L, false, false, 100304},
        {"right Shift", XK_Shift_R, XK_Shift_R, false, false, 100303},
        {"left Ctrl", XK_Control_L, XK_Control_L, true, false, 100306},
        {"right Ctrl", XK_Control_R, XK_Control_R, true, false, 100305},
        // The keypad by the key and the Num Lock state.
        {"keypad 0, Num Lock off", XK_KP_Insert, XK_KP_Insert, false, false, 200000},
        {"keypad 0, Num Lock on", XK_KP_Insert, XK_KP_0, false, true, 100256},
        {"keypad 5, Num Lock off", XK_KP_Begin, XK_KP_Begin, false, false, 200005},
        {"keypad 9, Num Lock on", XK_KP_Prior, XK_KP_9, false, true, 100265},
        {"keypad point, Num Lock off", XK_KP_Delete, XK_KP_Delete, false, false, 200010},
        {"keypad point, Num Lock on", XK_KP_Delete, XK_KP_Decimal, false, true, 100266},
        {"keypad comma layout", XK_KP_Delete, XK_KP_Separator, false, true, 100266},
        {"keypad /", XK_KP_Divide, XK_KP_Divide, false, false, 100267},
        {"keypad Enter with Ctrl", XK_KP_Enter, XK_KP_Enter, true, true, 100271},
        // Control keys.
        {"Pause", XK_Pause, XK_Pause, false, false, 100019},
        {"Ctrl+Pause is Break", XK_Pause, XK_Break, true, false, 100318},
        {"Scroll Lock", XK_Scroll_Lock, XK_Scroll_Lock, false, false, 100302},
        {"Ctrl+Scroll Lock is Break", XK_Scroll_Lock, XK_Scroll_Lock, true, false, 100318},
        {"Num Lock is only a state", XK_Num_Lock, XK_Num_Lock, false, false, 0},
        {"Caps Lock is only a state", XK_Caps_Lock, XK_Caps_Lock, false, false, 0},
        // Named keys keep their code under Ctrl: the key tables give Ctrl's value.
        {"Ctrl+Tab", XK_Tab, XK_Tab, true, false, 9},
        {"Shift+Tab", XK_Tab, XK_ISO_Left_Tab, false, false, 9},
        {"Ctrl+Backspace", XK_BackSpace, XK_BackSpace, true, false, 8},
        {"Ctrl+Enter", XK_Return, XK_Return, true, false, 13},
        {"Escape", XK_Escape, XK_Escape, false, false, 27},
        {"Delete", XK_Delete, XK_Delete, false, false, 0x5300},
        {"Page Down", XK_Next, XK_Next, false, false, 0x5100},
        {"F1", XK_F1, XK_F1, false, false, 0x3B00},
        {"F12", XK_F12, XK_F12, false, false, 0x8600},
        // Characters: ASCII as its byte, with or without Ctrl; beyond it the code page 437 byte
        // of the character, from Latin-1, Unicode and legacy keysyms; without one, the bell.
        {"a", XK_a, XK_a, false, false, 'a'},
        {"Ctrl+a is the letter", XK_a, XK_a, true, false, 'a'},
        {"Shift+a", XK_a, XK_A, false, false, 'A'},
        {"Ctrl+2", XK_2, XK_2, true, false, '2'},
        {"e acute", XK_eacute, XK_eacute, false, false, 130},
        {"sharp s", XK_ssharp, XK_ssharp, false, false, 225},
        {"pound", XK_sterling, XK_sterling, false, false, 156},
        {"u umlaut as a Unicode keysym", XK_a, 0x10000FC, false, false, 129},
        {"Greek alpha, a legacy keysym", XK_Greek_alpha, XK_Greek_alpha, false, false, 224},
        {"no-break space has no byte", XK_nobreakspace, XK_nobreakspace, false, false, 7},
        {"currency sign has none", XK_currency, XK_currency, false, false, 7},
        {"euro", XK_EuroSign, XK_EuroSign, false, false, 7},
        {"Cyrillic", XK_Cyrillic_ya, XK_Cyrillic_ya, false, false, 7},
        {"Unicode keysym beyond the code page", XK_a, 0x1000394 + 1, false, false, 7},
        // Keys that type nothing the runtime knows.
        {"dead acute", XK_dead_acute, XK_dead_acute, false, false, 0},
        {"AltGr", XK_ISO_Level3_Shift, XK_ISO_Level3_Shift, false, false, 0},
        {"Super", XK_Super_L, XK_Super_L, false, false, 0},
        {"no symbol", 0, 0, false, false, 0},
    };
    fonts_and_palettes_init();
    for (const Case& c : cases) {
        EXPECT_EQ(runtime_key_code(c.base, c.typed, XKeyContext{c.ctrl, c.num_lock, codepage_byte_of}),
                  c.code)
            << c.name;
    }
}

}  // namespace
