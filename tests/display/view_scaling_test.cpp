// The scaling rule, the bars beside the view and the frame-to-window pixel mapping.
#include <gtest/gtest.h>

#include "display/private/view.h"

namespace {

// Checks the geometry between frame and window: compute_view places the frame in the window, and
// bar_rects, map_span, window_rect_of and map_image_quad use the resulting view to find bars,
// pixel spans, changed areas and texture coordinates. Corners such as x1 and y1 are inclusive, so
// a width is x1 - x0 + 1. Most tests compare against numbers worked out by hand, and the bar test
// checks that neighbouring areas meet exactly.
struct ViewCase {
    const char* name;
    ViewInput in;
    View want;
};

// In full screen mode 2 on 1920 x 1080 the height limits: 1080 * 1.6 = 1728 wide, scale 2.7, left
// edge (1920 - 1728) / 2 = 96, right edge 96 + 1728 - 1 = 1823. Unscaled in a window of that size,
// the whole factors are 3 across and 2 down; the smaller wins, giving 1280 x 800 at 320, 140. The
// factor does not fall below 1 and the origin not below 0. In the last row the halves are taken
// separately, 100 / 2 - 1 / 2 = 50, and a width of 0.001 is raised to 1.
TEST(ViewScaling, ViewRectangleScalesAndBars) {
    // in: frame w, h, window w, h, fullscreen mode, fullscreen smooth, user resize mode.
    const ViewCase cases[] = {
        {"start-up: window equals frame", {640, 400, 640, 400, 0, false, 0},
         {0, 0, 639, 399, 640, 400, 1.0f, 1.0f, false, 0}},
        {"frame equals window ignores smoothing", {640, 400, 640, 400, 2, true, 0},
         {0, 0, 639, 399, 640, 400, 1.0f, 1.0f, false, 0}},
        {"dragged to 800x600 unscaled: 1:1 centred", {640, 400, 800, 600, 0, false, 0},
         {80, 100, 719, 499, 640, 400, 1.0f, 1.0f, false, 0}},
        {"maximised 1280x1000: centred at twice the size", {640, 400, 1280, 1000, 0, false, 0},
         {0, 100, 1279, 899, 1280, 800, 2.0f, 2.0f, false, 0}},
        {"tiled 1920x1080: the largest whole scale, centred", {640, 400, 1920, 1080, 0, true, 0},
         {320, 140, 1599, 939, 1280, 800, 2.0f, 2.0f, false, 0}},
        {"window smaller than the frame: 1:1 top left", {640, 400, 500, 300, 0, false, 0},
         {0, 0, 639, 399, 640, 400, 1.0f, 1.0f, false, 0}},
        {"full screen mode 2 on 1920x1080: bars left and right", {640, 400, 1920, 1080, 2, false, 0},
         {96, 0, 1823, 1079, 1728, 1080, 2.7f, 2.7f, false, 1}},
        {"full screen mode 2 smoothed", {640, 400, 1920, 1080, 2, true, 0},
         {96, 0, 1823, 1079, 1728, 1080, 2.7f, 2.7f, true, 1}},
        {"full screen mode 1 stretches", {640, 400, 1920, 1080, 1, false, 0},
         {0, 0, 1919, 1079, 1920, 1080, 3.0f, 2.7f, false, 0}},
        {"full screen mode 2 on a tall screen: bars above and below", {640, 400, 1280, 1024, 2, false, 0},
         {0, 112, 1279, 911, 1280, 800, 2.0f, 2.0f, false, 2}},
        {"full screen mode 2 with the frame's aspect: whole window", {640, 400, 1280, 800, 2, false, 0},
         {0, 0, 1279, 799, 1280, 800, 2.0f, 2.0f, false, 0}},
        {"windowed resize mode 1 stretches, no smoothing", {640, 400, 800, 600, 0, true, 1},
         {0, 0, 799, 599, 800, 600, 1.25f, 1.5f, false, 0}},
        {"windowed resize mode 2 stretches smoothed", {640, 400, 800, 600, 0, false, 2},
         {0, 0, 799, 599, 800, 600, 1.25f, 1.5f, true, 0}},
        {"minimised window: frame 1:1, nothing scaled", {640, 400, 0, 0, 2, true, 0},
         {0, 0, 639, 399, 640, 400, 1.0f, 1.0f, false, 0}},
        {"one pixel high window keeps a one pixel view", {1, 1000, 100, 1, 2, false, 0},
         {50, 0, 50, 0, 1, 1, 1.0f, 0.001f, false, 1}},
    };
    for (const ViewCase& c : cases) {
        const View v = compute_view(c.in);
        SCOPED_TRACE(c.name);
        EXPECT_EQ(v.x0, c.want.x0);
        EXPECT_EQ(v.y0, c.want.y0);
        EXPECT_EQ(v.x1, c.want.x1);
        EXPECT_EQ(v.y1, c.want.y1);
        EXPECT_EQ(v.width, c.want.width);
        EXPECT_EQ(v.height, c.want.height);
        // Scales such as 2.7 have no exact float value, so these two checks allow rounding; the
        // pixel edges must match exactly.
        EXPECT_FLOAT_EQ(v.scale_x, c.want.scale_x);
        EXPECT_FLOAT_EQ(v.scale_y, c.want.scale_y);
        EXPECT_EQ(v.smooth, c.want.smooth);
        EXPECT_EQ(v.bar_kind, c.want.bar_kind);
    }
}

TEST(ViewScaling, BarsMeetTheViewWithoutGapOrOverlap) {
    const ViewInput wide{640, 400, 1920, 1080, 2, false, 0};
    const View v = compute_view(wide);
    // Bars come back in frame coordinates, outside 0 to 639 or 0 to 399, and need map_span to
    // become window pixels.
    const BarRects bars = bar_rects(v, 640, 400, 1920, 1080);
    ASSERT_EQ(bars.count, 2);
    const PixelSpan left = map_span(bars.rect[0][0], bars.rect[0][2], v.scale_x, v.x0);
    const PixelSpan right = map_span(bars.rect[1][0], bars.rect[1][2], v.scale_x, v.x0);
    // The bar is 96 / 2.7 = 35.6 frame pixels wide, not a whole number, so it may begin beyond the
    // window's edge, but it must not begin inside it.
    EXPECT_LE(left.start, 0);
    EXPECT_EQ(left.start + left.length, v.x0) << "left bar ends where the view starts";
    EXPECT_EQ(right.start, v.x1 + 1) << "right bar starts after the view";
    EXPECT_GE(right.start + right.length, 1920);

    // On the tall screen the bars lie above and below, so the row entries 1 and 3 of each
    // rectangle are mapped with the vertical scale and origin.
    const View tall = compute_view({640, 400, 1280, 1024, 2, false, 0});
    const BarRects rows = bar_rects(tall, 640, 400, 1280, 1024);
    ASSERT_EQ(rows.count, 2);
    const PixelSpan top = map_span(rows.rect[0][1], rows.rect[0][3], tall.scale_y, tall.y0);
    const PixelSpan bottom = map_span(rows.rect[1][1], rows.rect[1][3], tall.scale_y, tall.y0);
    EXPECT_EQ(top.start + top.length, tall.y0);
    EXPECT_EQ(bottom.start, tall.y1 + 1);
    EXPECT_GE(bottom.start + bottom.length, 1024);

    // A view that fills the window leaves nothing to cover, even in full screen mode 2.
    EXPECT_EQ(bar_rects(compute_view({640, 400, 640, 400, 2, false, 0}), 640, 400, 640, 400).count, 0);
}

TEST(ViewScaling, DestinationRectangleToWindowPixels) {
    struct Case {
        const char* name;
        int32_t a, b;
        float scale;
        int32_t origin;
        PixelSpan want;
    };
    // Both ends are inclusive, so 0 to 639 is 640 pixels and a == b is one. Frame pixel 10 at 2.7
    // starts at 27 + 96 = 123 and ends at 11 * 2.7 + 96 = 125.7; the partly covered pixel counts,
    // giving length 3.
    const Case cases[] = {
        {"1:1", 0, 639, 1.0f, 0, {0, 640}},
        {"one pixel at 1:1", 5, 5, 1.0f, 0, {5, 1}},
        {"scale 2.7 from the view's left edge", 0, 639, 2.7f, 96, {96, 1728}},
        {"one frame pixel at 2.7 covers 3 window pixels", 10, 10, 2.7f, 96, {123, 3}},
        {"scale 3.0", 0, 639, 3.0f, 0, {0, 1920}},
    };
    for (const Case& c : cases) {
        const PixelSpan s = map_span(c.a, c.b, c.scale, c.origin);
        EXPECT_EQ(s.start, c.want.start) << c.name;
        EXPECT_EQ(s.length, c.want.length) << c.name;
    }
}

// The part of the window a changed part of the frame is drawn and shown in: the mapped pixels
// and one more all round (a smoothed view blends in the neighbours), never outside the window.
TEST(ViewScaling, ChangedFramePixelsToTheWindowPartShowingThem) {
    // Views are written out here rather than computed, so a failure points at window_rect_of and
    // not at compute_view.
    const View one_to_one{0, 0, 639, 399, 640, 400, 1.0f, 1.0f, false, 0};
    const View maximised{0, 100, 1279, 899, 1280, 800, 2.0f, 2.0f, false, 0};
    const View barred{96, 0, 1823, 1079, 1728, 1080, 2.7f, 2.7f, true, 1};
    struct Case {
        const char* name;
        // Refers to one of the three views above, which must outlive the table.
        const View& view;
        int32_t x, y, width, height;  // frame pixels of a 640 x 400 frame
        int32_t window_width, window_height;
        WindowRect want;
    };
    // The margin is one frame pixel plus one window pixel on each side. At twice the size that is
    // 3: the cell starts at 64, less 3 is 61, and is 16 + 6 = 22 wide. At the frame's edge there
    // is no further frame pixel, so the whole frame between bars grows by one window pixel only,
    // from 96 to 95 and from 1728 to 1730.
    const Case cases[] = {
        {"a cell at 1:1", one_to_one, 32, 32, 8, 16, 640, 400, {30, 30, 12, 20}},
        {"the top left cell stops at the window's edge", one_to_one, 0, 0, 8, 16, 640, 400,
         {0, 0, 10, 18}},
        {"the bottom right cell too", one_to_one, 632, 384, 8, 16, 640, 400, {630, 382, 10, 18}},
        {"a cell at twice the size, centred", maximised, 32, 32, 8, 16, 1280, 1000,
         {61, 161, 22, 38}},
        {"the whole frame between bars", barred, 0, 0, 640, 400, 1920, 1080,
         {95, 0, 1730, 1080}},
    };
    for (const Case& c : cases) {
        const WindowRect got = window_rect_of(c.view, c.x, c.y, c.width, c.height, 640, 400,
                                              c.window_width, c.window_height);
        EXPECT_EQ(got.x, c.want.x) << c.name;
        EXPECT_EQ(got.y, c.want.y) << c.name;
        EXPECT_EQ(got.width, c.want.width) << c.name;
        EXPECT_EQ(got.height, c.want.height) << c.name;
    }
}

TEST(ViewScaling, ImageQuadAtOneToOneSamplesTexelCentresOfTheirOwnPixel) {
    const View one_to_one = compute_view({640, 400, 640, 400, 0, false, 0});
    // The inclusive corner 639 must become the quad's outer edge 640, or the last column and row
    // would be lost.
    const ImageQuad q = map_image_quad(one_to_one, {0, 0, 639, 399}, {0, 0, 639, 399}, 640, 400);
    EXPECT_EQ(q.left, 0.0f);
    EXPECT_EQ(q.top, 0.0f);
    EXPECT_EQ(q.right, 640.0f);
    EXPECT_EQ(q.bottom, 400.0f);
    // Every window pixel centre must fall inside its own texel under nearest filtering.
    for (int x : {0, 1, 319, 638, 639}) {
        // Interpolates the texture coordinate at the pixel's centre, as drawing the quad does. For
        // x = 639 this gives about texel 639.49, which truncates to 639.
        const float t = (x + 0.5f) / 640.0f;
        const float u = q.u1 + (q.u2 - q.u1) * t;
        EXPECT_EQ(static_cast<int>(u * 640.0f), x) << "column " << x;
    }
}

TEST(ViewScaling, ReversedDestinationMirrorsTheSource) {
    const View v = compute_view({640, 400, 640, 400, 0, false, 0});
    const ImageQuad plain = map_image_quad(v, {0, 0, 9, 9}, {20, 30, 29, 39}, 16, 16);
    // Only the destination corners are exchanged. The quad keeps its left to right and top to
    // bottom order, and the mirroring shows in the swapped texture coordinates instead.
    const ImageQuad mirrored = map_image_quad(v, {0, 0, 9, 9}, {29, 39, 20, 30}, 16, 16);
    EXPECT_EQ(mirrored.left, plain.left);
    EXPECT_EQ(mirrored.right, plain.right);
    EXPECT_EQ(mirrored.top, plain.top);
    EXPECT_EQ(mirrored.bottom, plain.bottom);
    EXPECT_FLOAT_EQ(mirrored.u1, plain.u2);
    EXPECT_FLOAT_EQ(mirrored.u2, plain.u1);
    EXPECT_FLOAT_EQ(mirrored.v1, plain.v2);
    EXPECT_FLOAT_EQ(mirrored.v2, plain.v1);
    // The coordinates are pulled in by 0.01 texel at both ends so that a sample does not land on a
    // neighbouring texel. Source columns 0 to 9 span 0.01 to 9.99, divided by the texture's 16 and
    // not by the 10 columns used.
    EXPECT_FLOAT_EQ(plain.u1, 0.01f / 16);
    EXPECT_FLOAT_EQ(plain.u2, 9.99f / 16) << "a padded texture is addressed by its real size";
}

}  // namespace
