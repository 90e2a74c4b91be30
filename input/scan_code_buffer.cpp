// scan_code_buffer: the make and break codes a program reading the keyboard port sees.
#include "input/keyboard.h"
#include "input/private/drop_oldest_ring.h"
#include "input/private/keyboard_state.h"

namespace {

// Written by the key handlers, read by the program thread.
DropOldestRing<uint8_t, 256> scan_codes;

}  // namespace

// A code equal to the newest stored byte is not stored again, so a repeating key adds nothing.
void scan_code_push(int32_t code) {
    if (code <= 0 || code > 255) return;
    uint8_t newest = 0;
    if (scan_codes.newest(&newest) && newest == code) return;
    scan_codes.push(static_cast<uint8_t>(code));
}

void scan_code_reset() { scan_codes.clear(); }

int32_t next_scan_code() {
    uint8_t code = 0;
    return scan_codes.pop(&code) ? code : -1;
}
