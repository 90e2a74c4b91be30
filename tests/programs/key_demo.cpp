// A translated routine that shows what the keyboard delivers, for the real-key tests:
//   row 1  "Held" and the modifier, lock and state codes held now
//   row 2  "Event", the count of key presses seen, the last press's code and keypad flag
//   row 3  "Key", the count of INKEY$ keys read, the last one's character and scan code
// Every 20 ms it takes all key events and keys that arrived and redraws the three rows.
#include <cstdio>
#include <string>

#include "console/console.h"
#include "host/host.h"
#include "input/keyboard.h"
#include "numbers/numbers.h"
#include "program/frame.h"
#include "program/statements.h"
#include "strings/strings.h"

namespace {

constexpr int32_t kShownHeldCodes[] = {100300, 100301, 100302, 100303, 100304, 100305,
                                       100306, 100307, 100308, 200011, 200012};

struct Seen {
    int32_t presses = 0, code = 0, keypad = 0;
    int32_t keys = 0, character = 0, scan = 0;
};

std::string held_row() {
    std::string row = "Held";
    for (int32_t code : kShownHeldCodes) {
        if (!is_key_held(code)) continue;
        row += ' ';
        row += std::to_string(code);
    }
    return row;
}

void take_events(Seen* seen) {
    int32_t keypad = 0;
    while (const int32_t code = next_key_event_with_flag(&keypad)) {
        if (code < 0) continue;
        ++seen->presses;
        seen->code = code;
        seen->keypad = keypad;
    }
}

void take_keys(Seen* seen, int32_t mark) {
    for (;;) {
        const string_desc* key = read_key();
        const int32_t length = key->len;
        if (length > 0) {
            ++seen->keys;
            seen->character = length == 1 ? key->chars[0] : 0;
            seen->scan = length == 2 ? key->chars[1] : 0;
        }
        string_release_temps(mark, 0);
        if (length == 0) return;
    }
}

void show_row(int32_t mark, int32_t row, const std::string& text) {
    checkpoint_if_needed(row);
    locate_cursor(row, 1, 0, 0, 0, 3);
    checkpoint_if_needed(row);
    const std::string padded = text + std::string(60 - text.size() % 60, ' ');
    PrintStatement(mark).text(padded.c_str());
}

void key_demo_routine() {
    routine_entry();
    const int32_t mark = temp_top;
    Seen seen;
    for (;;) {
        take_events(&seen);
        take_keys(&seen, mark);
        show_row(mark, 1, held_row());
        char event[64], key[64];
        std::snprintf(event, sizeof event, "Event %d %d %d", seen.presses, seen.code, seen.keypad);
        std::snprintf(key, sizeof key, "Key %d %d %d", seen.keys, seen.character, seen.scan);
        show_row(mark, 2, event);
        show_row(mark, 3, key);
        checkpoint_if_needed(4);
        delay_seconds(0.02);
        checkpoint_if_needed(4);
    }
}

}  // namespace

int main(int argc, char** argv) { return run_program(argc, argv, key_demo_routine); }
