// The mouse queue between two threads: the window thread appends a million messages while the
// program thread reads; every message read is whole and none lies beyond the newest.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "display/mouse.h"
#include "display/private/mouse_queue.h"
#include "display/renderer.h"

namespace {

constexpr uint32_t kMessages = 1'000'000;

// Message k carries k in its position and fields derived from it, so a message put together
// from two writes cannot pass the check.
void append_numbered(uint32_t k) {
    const int32_t low = static_cast<int32_t>(k & 0x7FFF), high = static_cast<int32_t>(k >> 15);
    const ButtonChange toggle = (k & 1) ? ButtonChange{kMouseLeft, 0} : ButtonChange{0, kMouseLeft};
    mouse_append(low, high, ~low, low ^ 0x2AAA, toggle);
}

// The number of a whole message, 0 when its fields disagree.
uint32_t number_of(const mouse_message& m) {
    const uint32_t k = static_cast<uint32_t>(m.x) | static_cast<uint32_t>(m.y) << 15;
    const bool whole = m.move_x == static_cast<int16_t>(~m.x) && m.move_y == (m.x ^ 0x2AAA) &&
                       m.frame_x == m.x && m.frame_y == m.y &&
                       (m.buttons & kMouseLeft) == (k & 1);
    return whole ? k : 0;
}

TEST(MouseQueueThreads, ReaderNeverSeesATornMessageNorOneBeyondTheNewest) {
    renderer_init();  // the view maps window pixels 1:1 to frame pixels
    mouse_init();
    std::atomic<bool> go{false};
    std::thread window_thread([&] {
        while (!go.load()) std::this_thread::yield();
        for (uint32_t k = 1; k <= kMessages; ++k) append_numbered(k);
    });

    uint32_t last = 0, read = 0, torn = 0, beyond = 0, out_of_order = 0, skipped = 0;
    go.store(true);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (last < kMessages && std::chrono::steady_clock::now() < deadline) {
        if (!mouse_next_message()) continue;
        const uint32_t k = number_of(mouse_current_message());
        ++read;
        if (k == 0) {
            ++torn;
            continue;
        }
        if (k > mouse_messages_appended()) ++beyond;
        if (k <= last) ++out_of_order;
        if (k > last + 1) ++skipped;
        last = k;
        // Now and then the reader falls behind, so the writer laps it.
        if (read % 250'000 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(80));
    }
    window_thread.join();

    EXPECT_EQ(last, kMessages) << "the reader reached the last message";
    EXPECT_EQ(torn, 0u);
    EXPECT_EQ(beyond, 0u);
    EXPECT_EQ(out_of_order, 0u);
    std::printf("read %u of %u messages; %u jumps over dropped messages\n", read, kMessages, skipped);
}

// The slot protocol that the threads rely on, one state at a time: a reader takes a slot only
// when its stamp names exactly the message wanted, complete.
TEST(MouseQueueThreads, ReaderTakesOnlyTheCompleteMessageItAsksFor) {
    renderer_init();
    mouse_init();
    mouse_append(1, 2, 0, 0, {});  // message 1 in slot 1
    mouse_queue& queue = *the_mouse_queue();
    struct Case {
        const char* name;
        uint64_t stamp;  // stamp of slot 1 while message 1 is read
        bool taken;
    };
    const Case cases[] = {
        {"complete", 2, true},
        {"being written", 1, false},
        {"being overwritten a lap later", 2 * (1 + kMouseQueueSlots) - 1, false},
        {"overwritten a lap later", 2 * (1 + kMouseQueueSlots), false},
        {"not yet written", 0, false},
    };
    for (const Case& c : cases) {
        queue.messages[1].stamp.store(c.stamp);
        mouse_message m;
        EXPECT_EQ(read_mouse_slot(queue, 1, &m), c.taken) << c.name;
        if (c.taken) {
            EXPECT_EQ(m.y, 2) << c.name;
        }
    }
}

}  // namespace
