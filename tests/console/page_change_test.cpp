// Writers of the screen tell the refresh thread: one wake-up per burst, the flag left set until
// the refresh thread takes it.
#include <thread>

#include "console/private/screen_pause.h"
#include "console_fixture.h"
#include "display/frame_control.h"

namespace {

TEST_F(ConsoleTest, ScreenWritesMarkThePageAndWakeTheRefreshThreadOncePerBurst) {
    struct Case {
        const char* name;
        void (*write)();
    } cases[] = {
        {"PRINT", [] { print("HELLO", 1); }},
        {"a thousand PRINTs", [] { for (int i = 0; i < 1000; ++i) print("LINE", 1); }},
        {"CLS", [] { clear_screen(0, 0, 0); }},
        {"COLOR", [] { set_colors(14, 1, 0, 3); }},
        {"LOCATE", [] { locate_cursor(5, 5, 1, 0, 0, 7); }},
        {"new line", [] { new_line(); }},
        {"PCOPY", [] { copy_image_contents(0, 1); }},
        {"SCREEN 0", [] { set_screen_mode(0, 0, 0, 0, 0, 1); }},
    };
    for (const Case& c : cases) {
        page_dirty.store(false);  // as the refresh thread leaves it before a frame
        const uint32_t wakes = refresh_wake.count();
        c.write();
        EXPECT_TRUE(page_dirty.load()) << c.name;
        EXPECT_EQ(refresh_wake.count() - wakes, 1u) << c.name << ": one wake-up, not one per write";
        EXPECT_EQ(pending_error, 0) << c.name;
    }
    // While a frame is owed, further writes cost no wake-up at all.
    const uint32_t wakes = refresh_wake.count();
    print("MORE", 1);
    EXPECT_EQ(refresh_wake.count(), wakes);
}

// A screen rebuild waits for the producer's answer, which a sleeping refresh thread gives only
// once woken: the rebuild wakes it rather than waiting for its next blink flip or idle check.
TEST_F(ConsoleTest, ScreenRebuildWakesTheSleepingRefreshThreadForItsAnswer) {
    const int32_t started = display_started.load();
    display_started.store(1);
    page_dirty.store(false);
    bool woken = false;
    std::thread refresh([&woken] {
        const uint32_t seen = refresh_wake.count();
        refresh_wake.wait_for_change(seen, 3000);
        woken = refresh_wake.count() != seen;
        int32_t requested = 1;
        while (!screen_change_state.compare_exchange_strong(requested, 2)) requested = 1;
    });
    // Let the stand-in fall asleep first, as the refresh thread would be.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const bool paused = pause_display_for_rebuild();
    refresh.join();
    resume_display_after_rebuild(paused);
    display_started.store(started);
    EXPECT_TRUE(paused);
    EXPECT_TRUE(woken) << "the rebuild waited for the refresh thread's own time-out";
    EXPECT_EQ(screen_change_state.load(), 0);
}

}  // namespace
