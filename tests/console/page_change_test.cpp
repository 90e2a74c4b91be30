// Writers of the screen tell the refresh thread: one wake-up per burst, the flag left set until
// the refresh thread takes it.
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

}  // namespace
