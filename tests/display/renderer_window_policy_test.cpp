// The windowed size policy: snapping back to the frame and correcting the aspect after a drag.
#include <gtest/gtest.h>

#include "display/private/window_policy.h"

namespace {

// Feeds window, previous window and frame sizes to decide_window_size and compares the decision:
// whether to reshape, to what size, and whether the aspect was corrected. Each row is independent,
// as the previous size and the kept aspect are passed in rather than remembered between calls.
struct PolicyCase {
    const char* name;
    int32_t window_w, window_h, previous_w, previous_h;
    int32_t frame_w, frame_h;
    bool frame_size_changed;
    float kept_aspect;
    bool snap;
    int32_t resize_mode;
    WindowPolicyDecision want;
};

TEST(RendererWindowPolicy, DecisionsTable) {
    // When stretching, the dimension that changed more leads and the other follows from the
    // frame's aspect of 1.6. From 640 x 400 to 880 x 420 the width moved 240 and the height 20, so
    // the height becomes 880 / 1.6 = 550. At 660 x 500 the height leads and the width becomes 800.
    // For 801 x 501 the division gives 500.6, rounded to 501: the size is already right, so there
    // is a correction without a reshape.
    const PolicyCase cases[] = {
        {"start-up: window already the frame size", 640, 400, 640, 400, 640, 400, false, 1.6f, true, 0,
         {false, 0, 0, false}},
        {"dragged to 800x600 snaps back", 800, 600, 640, 400, 640, 400, false, 1.6f, true, 0,
         {true, 640, 400, false}},
        {"screen mode change to a 640x480 page", 640, 400, 640, 400, 640, 480, true, 1.6f, true, 0,
         {true, 640, 480, false}},
        {"unsnapped window keeps the user's size", 800, 600, 640, 400, 640, 400, false, 1.6f, false, 0,
         {false, 0, 0, false}},
        {"unsnapped window still follows a new frame size", 800, 600, 800, 600, 640, 480, true, 1.6f,
         false, 0, {true, 640, 480, false}},
        {"stretching: only the height changed", 640, 500, 640, 400, 640, 400, false, 1.6f, false, 1,
         {true, 800, 500, true}},
        {"stretching: only the width changed", 960, 400, 640, 400, 640, 400, false, 1.6f, false, 1,
         {true, 960, 600, true}},
        {"stretching: height changed less than width", 880, 420, 640, 400, 640, 400, false, 1.6f, false, 1,
         {true, 880, 550, true}},
        {"stretching: width changed less than height", 660, 500, 640, 400, 640, 400, false, 1.6f, false, 2,
         {true, 800, 500, true}},
        {"stretching: the frame's aspect is left alone", 1280, 800, 640, 400, 640, 400, false, 1.6f, false,
         1, {false, 0, 0, false}},
        {"stretching: the aspect last corrected to is left alone", 801, 501, 700, 501, 640, 400, false,
         801.0f / 501.0f, false, 1, {false, 0, 0, false}},
        {"stretching with snapping still snaps a proportional window", 1280, 800, 640, 400, 640, 400,
         false, 1.6f, true, 1, {true, 640, 400, false}},
        {"a correction that lands on the present size asks for no reshape", 801, 501, 700, 501, 640, 400,
         false, 1.6f, false, 1, {false, 801, 501, true}},
        {"a window without height decides nothing", 800, 0, 640, 400, 640, 400, false, 1.6f, false, 1,
         {false, 0, 0, false}},
    };
    for (const PolicyCase& c : cases) {
        // Derived from the row's frame, while kept_aspect comes from the table, so the two can
        // differ as in the 801 / 501 row.
        const float frame_aspect = static_cast<float>(c.frame_w) / static_cast<float>(c.frame_h);
        const WindowPolicyDecision d =
            decide_window_size({c.window_w, c.window_h, c.previous_w, c.previous_h, c.frame_w, c.frame_h,
                                c.frame_size_changed, frame_aspect, c.kept_aspect, c.snap, c.resize_mode});
        EXPECT_EQ(d.reshape, c.want.reshape) << c.name;
        EXPECT_EQ(d.aspect_corrected, c.want.aspect_corrected) << c.name;
        // Width and height count only when a reshape or a correction is expected; the zeros in the
        // other rows are placeholders and are not compared.
        if (c.want.reshape || c.want.aspect_corrected) {
            EXPECT_EQ(d.width, c.want.width) << c.name;
            EXPECT_EQ(d.height, c.want.height) << c.name;
        }
    }
}

}  // namespace
