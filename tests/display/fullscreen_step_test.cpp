// Alt+Enter stepping through the full-screen modes, and the request it leaves for the renderer.
#include <gtest/gtest.h>

#include "display/frame_control.h"
#include "display/fullscreen.h"

namespace {

class FullscreenStepping : public ::testing::Test {
  protected:
    void SetUp() override {
        fullscreen_reset();
        force_full_frame.store(false);
    }
    void TearDown() override { fullscreen_reset(); }
    // What the display callback does with a request once no reshape is pending.
    static void renderer_applies_request() {
        const int32_t request = fullscreen_request.exchange(-1);
        if (request != -1) fullscreen_mode.store(request);
    }
};

TEST_F(FullscreenStepping, PressesCycleThroughTheFiveViews) {
    struct Press {
        int32_t mode;
        bool smooth;
    };
    // Windowed, stretched, stretched smoothed, aspect kept, aspect kept smoothed, windowed
    // (smoothing still set), then stretched without smoothing again.
    const Press want[] = {{1, false}, {1, true}, {2, false}, {2, true}, {0, true}, {1, false}};
    int press = 1;
    for (const Press& w : want) {
        step_fullscreen_mode();
        renderer_applies_request();
        EXPECT_EQ(fullscreen_mode.load(), w.mode) << "press " << press;
        EXPECT_EQ(fullscreen_smooth, w.smooth) << "press " << press;
        ++press;
    }
}

TEST_F(FullscreenStepping, RequestOnlyWhenTheModeChangesAndAlwaysAFullFrame) {
    step_fullscreen_mode();
    EXPECT_EQ(fullscreen_request.load(), 1);
    EXPECT_TRUE(force_full_frame.load());
    renderer_applies_request();

    force_full_frame.store(false);
    step_fullscreen_mode();  // smoothing only
    EXPECT_EQ(fullscreen_request.load(), -1);
    EXPECT_TRUE(fullscreen_smooth);
    EXPECT_TRUE(force_full_frame.load());
}

TEST_F(FullscreenStepping, StepsFromAPendingRequest) {
    // Two quick presses before the renderer applied the first: the second steps from it.
    step_fullscreen_mode();
    step_fullscreen_mode();
    EXPECT_EQ(fullscreen_request.load(), 1);
    EXPECT_TRUE(fullscreen_smooth);
    step_fullscreen_mode();
    EXPECT_EQ(fullscreen_request.load(), 2);
    EXPECT_FALSE(fullscreen_smooth);
}

TEST_F(FullscreenStepping, SteppingBackToTheCurrentModeWithdrawsThePendingRequest) {
    fullscreen_mode.store(0);
    fullscreen_request.store(2);  // posted, not yet applied
    fullscreen_smooth = true;
    step_fullscreen_mode();       // 2 smoothed -> windowed, which is where the window is
    EXPECT_EQ(fullscreen_request.load(), -1);
    EXPECT_EQ(fullscreen_mode.load(), 0);
}

TEST(FullscreenStep, PureStepTable) {
    struct Case {
        int32_t mode;
        bool smooth;
        FullscreenStep want;
    };
    const Case cases[] = {
        {0, false, {1, false}}, {1, false, {1, true}}, {1, true, {2, false}},
        {2, false, {2, true}},  {2, true, {0, true}},  {0, true, {1, false}},
    };
    for (const Case& c : cases) {
        const FullscreenStep s = next_fullscreen_step(c.mode, c.smooth);
        EXPECT_EQ(s.mode, c.want.mode) << "from " << c.mode << (c.smooth ? " smoothed" : "");
        EXPECT_EQ(s.smooth, c.want.smooth) << "from " << c.mode << (c.smooth ? " smoothed" : "");
    }
}

}  // namespace
