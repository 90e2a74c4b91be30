// The key feed: text of any length reaches key_queue whole, in order, as the program reads.
#include "input/key_feed.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "host/control.h"
#include "host/low_memory.h"
#include "input/keyboard.h"

namespace {

int32_t held_ctrl() { return kGlutCtrl | kGlutShift; }

class KeyFeed : public ::testing::Test {
  protected:
    void SetUp() override {
        low_memory_clear();
        control_reset_for_tests();
        keyboard_init();
    }
    void TearDown() override {
        set_modifier_source(nullptr);
        key_feed_reset();
    }
    // Keys waiting in key_queue now, without reading (and so without pumping).
    static int32_t queued_now() {
        const int32_t head = low_memory[0x41A], tail = low_memory[0x41C];
        return ((tail - head) / 2 + 16) % 16;
    }
};

std::string pattern(size_t length) {
    std::string text;
    for (size_t i = 0; i < length; ++i) text += char(32 + (i * 7919) % 95);
    return text;
}

TEST_F(KeyFeed, LongTextArrivesWholeAndInOrderWithoutOverfillingTheBuffer) {
    const std::string text = pattern(10000) + "\r";
    key_feed_push(text);
    EXPECT_EQ(queued_now(), 15);
    EXPECT_TRUE(key_feed_pending());
    std::string read;
    for (int32_t key; (key = take_queued_key()) >= 0;) {
        read += char(key & 0xFF);
        EXPECT_LE(queued_now(), 15);
    }
    EXPECT_EQ(read, text);
    EXPECT_FALSE(key_feed_pending());
}

// Enter carries its key's scan code; the events and port codes are those of a plain typed key.
TEST_F(KeyFeed, EachByteIsAPlainKeyPressEvenWithModifiersHeld) {
    key_down(kKeyCtrlLeft);
    key_down(kKeyShiftLeft);
    set_modifier_source(held_ctrl);
    while (next_scan_code() >= 0) {
    }
    key_feed_push(std::string("a\r\x01\0", 4));
    EXPECT_EQ(take_queued_key(), 'a' | 30 << 8);
    EXPECT_EQ(take_queued_key(), 13 | 28 << 8);
    EXPECT_EQ(take_queued_key(), 1);
    EXPECT_EQ(take_queued_key(), 0);
    EXPECT_EQ(take_queued_key(), -1);
    EXPECT_EQ(next_key_event(), kKeyCtrlLeft);
    EXPECT_EQ(next_key_event(), kKeyShiftLeft);
    EXPECT_EQ(next_key_event(), 'a');
    EXPECT_EQ(next_key_event(), -'a');
    EXPECT_EQ(next_scan_code(), 30);
    EXPECT_EQ(next_scan_code(), 30 + 128);
    EXPECT_FALSE(stop_requested.load());
}

// A writer thread pushing in small pieces while the reader takes keys: nothing lost or doubled.
TEST_F(KeyFeed, PushesFromAnotherThreadWhileTheProgramReads) {
    const std::string text = pattern(50000);
    std::thread writer([&] {
        for (size_t i = 0; i < text.size(); i += 1000) {
            key_feed_wait_below(4000, 1000);
            key_feed_push(std::string_view(text).substr(i, 1000));
        }
    });
    std::string read;
    while (read.size() < text.size()) {
        const int32_t key = take_queued_key();
        if (key >= 0) read += char(key & 0xFF);
        EXPECT_LE(key_feed_size(), 4000u + 1000u);
    }
    writer.join();
    EXPECT_EQ(read, text);
}

TEST_F(KeyFeed, ResetDropsWhatWaits) {
    key_feed_push(pattern(100));
    key_feed_reset();
    EXPECT_FALSE(key_feed_pending());
    EXPECT_EQ(key_feed_size(), 0u);
}

}  // namespace
