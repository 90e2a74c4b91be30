// read_key: INKEY$ from key_queue.
#include "errors/errors.h"
#include "input/keyboard.h"
#include "platform/platform.h"
#include "strings/strings.h"

// INKEY$: the oldest key as one character, or character 0 and the scan code of an extended key.
string_desc* read_key() {
    if (pending_error) return string_new(0, true);
    sleep_ms(0);
    string_desc* key = string_new(2, true);
    const int32_t slot = take_queued_key();
    if (slot < 0) {
        key->len = 0;
        return key;
    }
    key->chars[0] = static_cast<uint8_t>(slot & 0xFF);
    key->chars[1] = static_cast<uint8_t>(slot >> 8);
    key->len = key->chars[0] != 0 || key->chars[1] == 0 ? 1 : 2;
    return key;
}
