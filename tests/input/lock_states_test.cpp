// Lock states brought in line with the desktop, and the key events' keypad flag.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "errors/errors.h"
#include "host/control.h"
#include "host/low_memory.h"
#include "input/keyboard.h"

namespace {

class LockStates : public ::testing::Test {
  protected:
    void SetUp() override {
        low_memory_clear();
        control_reset_for_tests();
        errors_reset_for_tests();
        keyboard_init();
    }
    // Each event as (code, keypad flag).
    static std::vector<std::pair<int32_t, int32_t>> events() {
        std::vector<std::pair<int32_t, int32_t>> all;
        int32_t keypad = 0;
        for (int32_t code; (code = next_key_event_with_flag(&keypad)) != 0;)
            all.push_back({code, keypad});
        return all;
    }
};

// Only a change makes a key event; the window's keypad keys and the refresh thread's sync may
// both report the same toggle, and it must count once.
TEST_F(LockStates, OnlyAChangeMakesAnEvent) {
    const uint8_t num_lock_bit = 1 << 5;
    set_lock_state(kNumLockState, true);
    set_lock_state(kNumLockState, true);
    EXPECT_EQ(is_key_held(kNumLockState), 1);
    EXPECT_TRUE(low_memory[0x417] & num_lock_bit);
    set_lock_state(kNumLockState, false);
    set_lock_state(kNumLockState, false);
    EXPECT_FALSE(low_memory[0x417] & num_lock_bit);
    set_lock_state(kCapsLockState, true);
    EXPECT_EQ(events(), (std::vector<std::pair<int32_t, int32_t>>{
                            {kNumLockState, 0}, {-kNumLockState, 0}, {kCapsLockState, 0}}));
}

TEST_F(LockStates, KeyEventsCarryTheKeypadFlag) {
    key_down(kKeypadDigit0 + 1);
    key_up(kKeypadDigit0 + 1);
    key_down('1');
    key_down(kKeypadIns + 1);
    EXPECT_EQ(events(), (std::vector<std::pair<int32_t, int32_t>>{
                            {'1', 1}, {-'1', 1}, {'1', 0}, {0x4F00, 1}}));
    int32_t keypad = 5;
    EXPECT_EQ(next_key_event_with_flag(&keypad), 0);
    EXPECT_EQ(keypad, 0) << "an empty queue clears the flag";
}

}  // namespace
