// keyboard_init and key_table: the keyboard's start-up state.
#include "input/key_feed.h"
#include "input/key_table.h"
#include "input/keyboard.h"
#include "input/private/keyboard_state.h"

// Defines the shared key table and returns the keyboard's state to start-up under the handler
// mutex: queues, held keys, suppressed releases, then the table's defaults.
key_table_entry key_table[kKeyTableSize];

namespace {

// Entries 1-10 F1-F10, 11-14 the arrows (alternates: keypad 8, 4, 6, 2), 30 F11, 31 F12.
void key_table_defaults() {
    // Unassigned entries keep code 0, which matches no key because classify_key turns code 0 into
    // kKeyCodeZero.
    for (key_table_entry& entry : key_table) entry = key_table_entry{};
    // i = 1 gives 0x3B00 (F1), i = 10 gives 0x4400 (F10).
    for (int32_t i = 1; i <= 10; ++i) key_table[i].key_code = (0x3B + i - 1) * 256;
    constexpr int32_t kArrows[4][2] = {{0x4800, kKeypadDigit0 + 8},
                                       {0x4B00, kKeypadDigit0 + 4},
                                       {0x4D00, kKeypadDigit0 + 6},
                                       {0x5000, kKeypadDigit0 + 2}};
    for (int32_t i = 0; i < 4; ++i) {
        key_table[11 + i].key_code = kArrows[i][0];
        // Compared with the raw code: keypad 8 with Num Lock on is 100264 but queues as '8', so
        // key_code alone would miss it.
        key_table[11 + i].alternate_code = kArrows[i][1];
    }
    key_table[30].key_code = 0x8500;
    key_table[31].key_code = 0x8600;
}

}  // namespace

void keyboard_init() {
    key_feed_reset();  // before the handlers' lock, which the feed takes after its own
    std::lock_guard lock(key_handler_mutex);
    held_reset();
    key_event_reset();
    scan_code_reset();
    key_queue_reset();
    suppressed_reset();
    key_traps_reset();
    keyboard_handlers_reset();
    key_table_defaults();
    key_pressed.store(0, std::memory_order_relaxed);
}
