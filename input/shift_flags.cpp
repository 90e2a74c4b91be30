// update_shift_flags: the BIOS shift-state bytes 0x417, 0x418 and 0x496 from held_keys.
#include <atomic>

#include "host/low_memory.h"
#include "input/keyboard.h"
#include "input/private/keyboard_state.h"

namespace {

struct ShiftBit {
    uint32_t address;
    uint8_t bit;
    int32_t code;
};

// The BIOS keyboard flag bytes of an enhanced keyboard.
constexpr ShiftBit kShiftBits[] = {
    {0x417, 0x01, kKeyShiftRight}, {0x417, 0x02, kKeyShiftLeft},  {0x417, 0x10, kScrollLockState},
    {0x417, 0x20, kNumLockState},  {0x417, 0x40, kCapsLockState}, {0x417, 0x80, kInsertState},
    {0x418, 0x01, kKeyCtrlLeft},   {0x418, 0x02, kKeyAltLeft},    {0x418, 0x04, kKeySysReq},
    {0x418, 0x08, kKeyPause},      {0x418, 0x10, kKeyScrollLock}, {0x418, 0x80, 0x5200},
    {0x496, 0x01, kKeyCtrlRight},  {0x496, 0x02, kKeyAltRight},
};

constexpr uint8_t kEnhancedKeyboard = 0x10;  // 0x496 bit 4: a 101-key keyboard is present

uint8_t flag_byte(uint32_t address) {
    uint8_t value = address == 0x496 ? kEnhancedKeyboard : 0;
    for (const ShiftBit& entry : kShiftBits) {
        if (entry.address == address && is_key_held(entry.code)) value |= entry.bit;
    }
    if (address == 0x417 && ctrl_held()) value |= 0x04;
    if (address == 0x417 && alt_held()) value |= 0x08;
    return value;
}

// PEEK may read these bytes on the program thread while a handler writes them.
void store_flag_byte(uint32_t address) {
    std::atomic_ref<uint8_t>(low_memory[address])
        .store(flag_byte(address), std::memory_order_relaxed);
}

}  // namespace

void write_shift_flags() {
    store_flag_byte(0x417);
    store_flag_byte(0x418);
    store_flag_byte(0x496);
}

void update_shift_flags() {
    std::lock_guard lock(key_handler_mutex);
    write_shift_flags();
}
