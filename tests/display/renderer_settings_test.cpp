// The program's display settings: refresh rate, layer order and the resize switch and queries.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "display/private/renderer_state.h"
#include "display/renderer.h"
#include "errors/errors.h"

namespace {

// Calls the display settings as a program would and checks the stored values, the pending error
// and the answers of the resize queries. Both the renderer and the error state are global, so the
// fixture resets them before and after each test, and table tests reset them again for each row.
// That second reset matters because the refresh rate and layer order setters do nothing while an
// error is pending, so one failing row would silence the next.
class RendererSettings : public ::testing::Test {
  protected:
    void SetUp() override {
        renderer_init();
        errors_reset_for_tests();
    }
    void TearDown() override {
        renderer_init();
        errors_reset_for_tests();
    }
    // Loads the four positions one by one into a plain array, which can be compared with the
    // expected order in a single check.
    static std::array<int32_t, 4> order() {
        return {layer_order[0].load(), layer_order[1].load(), layer_order[2].load(), layer_order[3].load()};
    }
};

TEST_F(RendererSettings, RefreshRate) {
    struct Case {
        const char* name;
        double rate;
        int32_t kind;
        int32_t want_error;
        double want_rate;
    };
    // Where 60.0 is expected, the default must have survived. The undefined rate needs its own row
    // because a NaN makes rate < 1 false, so a simple lower limit test would let it through.
    const Case cases[] = {
        {"kind 2 sets the rate", 30.0, 2, 0, 30.0},
        {"kind 2 caps at 200", 500.0, 2, 0, 200.0},
        {"kind 2 takes exactly 1", 1.0, 2, 0, 1.0},
        {"kind 2 below 1 is error 5", 0.5, 2, 5, 60.0},
        {"kind 2 with an undefined rate is error 5", std::nan(""), 2, 5, 60.0},
        {"kind 1 leaves the rate", 30.0, 1, 0, 60.0},
        {"kind 1 does not check the rate", 0.0, 1, 0, 60.0},
        {"kind 3 is error 5", 30.0, 3, 5, 60.0},
        {"kind 0 is error 5", 30.0, 0, 5, 60.0},
    };
    for (const Case& c : cases) {
        renderer_init();
        errors_reset_for_tests();
        set_refresh_rate(c.rate, c.kind);
        EXPECT_EQ(pending_error, c.want_error) << c.name;
        EXPECT_EQ(refresh_rate_now(), c.want_rate) << c.name;
    }
}

TEST_F(RendererSettings, NothingHappensWhileAnErrorIsPending) {
    // With error 6 pending, both setters are given valid arguments, so unchanged values can only
    // come from the pending error, which must itself stay 6.
    runtime_error(6);
    set_refresh_rate(30.0, 2);
    set_display_order(4, 0, 0, 0);
    EXPECT_EQ(refresh_rate_now(), 60.0);
    EXPECT_EQ(order(), (std::array<int32_t, 4>{1, 2, 3, 4}));
    EXPECT_EQ(pending_error, 6);
}

TEST_F(RendererSettings, DisplayOrder) {
    struct Case {
        const char* name;
        int32_t layers[4];
        int32_t want_error;
        std::array<int32_t, 4> want;  // positions of software, hardware, fourth, second hardware
    };
    // The arguments list layers from back to front, and the result is the inverse: the position of
    // each layer, 0 when absent. For {2, 3, 1, 0}, layer 1 is third, layer 2 first, layer 3 second
    // and layer 4 absent. The result stores layer 4 before layer 3, giving {3, 1, 0, 2}. Zero may
    // repeat, other numbers may not.
    const Case cases[] = {
        {"default order", {1, 2, 3, 4}, 0, {1, 2, 4, 3}},
        {"fourth layer behind", {4, 1, 2, 3}, 0, {2, 3, 1, 4}},
        {"fourth layer on top", {1, 2, 4, 3}, 0, {1, 2, 3, 4}},
        {"fourth layer only: the software page is not shown", {4, 0, 0, 0}, 0, {0, 0, 1, 0}},
        {"software page last", {2, 3, 1, 0}, 0, {3, 1, 0, 2}},
        {"nothing drawn", {0, 0, 0, 0}, 0, {0, 0, 0, 0}},
        {"a layer named twice", {1, 1, 0, 0}, 5, {1, 2, 3, 4}},
        {"a layer number too large", {5, 0, 0, 0}, 5, {1, 2, 3, 4}},
        {"a negative layer number", {-1, 0, 0, 0}, 5, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        renderer_init();
        errors_reset_for_tests();
        set_display_order(c.layers[0], c.layers[1], c.layers[2], c.layers[3]);
        EXPECT_EQ(pending_error, c.want_error) << c.name;
        // A refused order must leave the starting {1, 2, 3, 4} whole, with no layer already moved.
        EXPECT_EQ(order(), c.want) << c.name;
    }
}

TEST_F(RendererSettings, DisplayOrderPresets) {
    set_display_order_preset(DisplayOrderPreset::FourthOnly);
    EXPECT_EQ(layer_order[kSoftwareLayer].load(), 0);
    // Gives the same positions as set_display_order(4, 1, 2, 3).
    set_display_order_preset(DisplayOrderPreset::FourthBehind);
    EXPECT_EQ(order(), (std::array<int32_t, 4>{2, 3, 1, 4}));
    set_display_order_preset(DisplayOrderPreset::FourthOnTop);
    EXPECT_EQ(order(), (std::array<int32_t, 4>{1, 2, 3, 4}));
}

TEST_F(RendererSettings, ResizeQueryReportsEachReshapeOnceUnlessSnapped) {
    renderer_reshape(800, 600);
    // The query answers 0 while snapping is on but must not use up the reshape, because the next
    // query after set_resize(1, 0) still has to report it.
    EXPECT_EQ(resize_query(), 0) << "a snapped window never reports";
    set_resize(1, 0);
    EXPECT_EQ(resize_query(), -1) << "the reshape before is still unread";
    EXPECT_EQ(resize_query(), 0);
    renderer_reshape(1024, 768);
    EXPECT_EQ(resize_query(), -1);
    EXPECT_EQ(resize_query(), 0);
    EXPECT_EQ(resize_width(), 1024);
    EXPECT_EQ(resize_height(), 768);
    // Switch 2 turns snapping on again, so the following reshape goes unreported.
    set_resize(2, 0);
    renderer_reshape(640, 400);
    EXPECT_EQ(resize_query(), 0);
}

TEST_F(RendererSettings, ResizeSwitchAndMode) {
    struct Case {
        int32_t on_switch, mode;
        bool want_snap;
        int32_t want_mode;
    };
    // Switch 1 turns snapping off, 2 turns it on, and 0 leaves the starting value, which is on.
    const Case cases[] = {{1, 2, false, 2}, {2, 1, true, 1}, {0, 1, true, 1}, {1, 0, false, 0}};
    for (const Case& c : cases) {
        renderer_init();
        set_resize(c.on_switch, c.mode);
        EXPECT_EQ(snap_window_to_frame.load(), c.want_snap) << c.on_switch << ", " << c.mode;
        EXPECT_EQ(user_resize_mode.load(), c.want_mode) << c.on_switch << ", " << c.mode;
    }
}

TEST_F(RendererSettings, ReshapeRecordsSizesAndForcesADrawing) {
    // Set by hand as if a reshape had been asked for, so the test can see the callback clear it.
    renderer.reshape_pending = true;
    renderer_reshape(800, 600);
    EXPECT_EQ(renderer.window_width, 800);
    EXPECT_EQ(renderer.window_height, 600);
    // The previous size is the 640 x 400 that renderer_init sets, moved here before the new size
    // is stored.
    EXPECT_EQ(renderer.previous_window_width, 640);
    EXPECT_EQ(renderer.previous_window_height, 400);
    EXPECT_FALSE(renderer.reshape_pending);
    EXPECT_TRUE(renderer.window_resized);
}

}  // namespace
