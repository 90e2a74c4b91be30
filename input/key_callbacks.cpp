// The freeglut keyboard callbacks: characters and special keys turned into key codes.
#include "input/keyboard.h"

namespace {

// Installed by the host before the window exists; window thread only afterwards.
ModifierSource modifier_source = nullptr;

int32_t modifiers() { return modifier_source ? modifier_source() : 0; }

// freeglut special keys: F1-F12 are 1-12, the grey keys 100-108, the modifiers 112-117.
int32_t special_key_code(int32_t glut_key) {
    if (glut_key >= 1 && glut_key <= 10) return (0x3B + glut_key - 1) * 256;
    switch (glut_key) {
        case 11:
            return 0x8500;
        case 12:
            return 0x8600;
        case 100:
            return 0x4B00;
        case 101:
            return 0x4800;
        case 102:
            return 0x4D00;
        case 103:
            return 0x5000;
        case 104:
            return 0x4900;
        case 105:
            return 0x5100;
        case 106:
            return 0x4700;
        case 107:
            return 0x4F00;
        case 108:
            return 0x5200;
        case 112:
            return kKeyShiftLeft;
        case 113:
            return kKeyShiftRight;
        case 114:
            return kKeyCtrlLeft;
        case 115:
            return kKeyCtrlRight;
        case 116:
            return kKeyAltLeft;
        case 117:
            return kKeyAltRight;
        default:
            return 0;
    }
}

}  // namespace

void set_modifier_source(ModifierSource source) { modifier_source = source; }

// The window system delivers Ctrl+letter as its control code; the BIOS tables want the letter.
void on_char_key(int32_t code, bool down) {
    if (code < 0 || code > 255) return;
    const int32_t active = modifiers();
    if (active & kGlutCtrl) {
        if (code == 10) {
            code = 13;
        } else if (code >= 1 && code <= 26) {
            code += (active & kGlutShift) ? 64 : 96;
        }
    }
    if (code == 127) code = 0x5300;
    if (down) {
        key_down(code);
    } else {
        key_up(code);
    }
}

void on_special_key(int32_t glut_key, bool down) {
    const int32_t code = special_key_code(glut_key);
    if (code == 0) return;
    if (down) {
        key_down(code);
    } else {
        key_up(code);
    }
}
