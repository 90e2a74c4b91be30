// held_keys: the codes that are down (and the lock states), and is_key_held.
#include <atomic>

#include "input/keyboard.h"
#include "input/private/key_translation.h"
#include "input/private/keyboard_state.h"

std::mutex key_handler_mutex;

namespace {

// Far more than a keyboard has keys: every character, every scan byte, keypad and modifiers.
// Fixed storage because the program thread reads the list while a handler changes it; a list
// that reallocated could be freed under the reader.
constexpr int32_t kHeldCapacity = 1024;

// Written by the handlers under key_handler_mutex; read by any thread. A reader may miss a
// change in progress, never a key that stays held.
std::atomic<int32_t> held_codes[kHeldCapacity];
std::atomic<int32_t> held_count{0};

int32_t held_index(int32_t code) {
    const int32_t count = held_count.load(std::memory_order_acquire);
    for (int32_t i = 0; i < count; ++i) {
        if (held_codes[i].load(std::memory_order_relaxed) == code) return i;
    }
    return -1;
}

// The keypad key that also counts as holding a character or extended code, 0 for none: the
// key typing it with Num Lock on, else (digits, point) the one typing it with Num Lock off.
int32_t keypad_twin(int32_t code) {
    for (int32_t i = 0; i < 16; ++i) {
        const KeyTranslationRow& row = key_translation_table[kKeypadRows + i];
        if (row.num_lock == code) return kKeypadDigit0 + i;
        if (i <= 10 && row.normal == code) return kKeypadIns + i;
    }
    return 0;
}

}  // namespace

bool held_contains(int32_t code) { return held_index(code) >= 0; }

void held_add(int32_t code) {
    const int32_t count = held_count.load(std::memory_order_relaxed);
    if (held_index(code) >= 0 || count == kHeldCapacity) return;
    held_codes[count].store(code, std::memory_order_relaxed);
    held_count.store(count + 1, std::memory_order_release);
}

void held_remove(int32_t code) {
    const int32_t i = held_index(code);
    if (i < 0) return;
    // Copy the last entry into the hole before shrinking, so a reader never misses it.
    const int32_t last = held_count.load(std::memory_order_relaxed) - 1;
    held_codes[i].store(held_codes[last].load(std::memory_order_relaxed),
                        std::memory_order_relaxed);
    held_count.store(last, std::memory_order_release);
}

void held_reset() { held_count.store(0, std::memory_order_release); }

bool shift_held() { return held_contains(kKeyShiftLeft) || held_contains(kKeyShiftRight); }
bool ctrl_held() { return held_contains(kKeyCtrlLeft) || held_contains(kKeyCtrlRight); }
bool alt_held() { return held_contains(kKeyAltLeft) || held_contains(kKeyAltRight); }

void held_keys_add(int32_t code) {
    std::lock_guard lock(key_handler_mutex);
    held_add(code);
}

void held_keys_remove(int32_t code) {
    std::lock_guard lock(key_handler_mutex);
    held_remove(code);
}

// A held code, or a character or grey key whose keypad twin is held. Any thread.
int32_t is_key_held(int32_t code) {
    if (held_contains(code)) return 1;
    const int32_t twin = keypad_twin(code);
    return twin != 0 && held_contains(twin) ? 1 : 0;
}
