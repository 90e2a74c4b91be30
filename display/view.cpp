// The scaling rule: the view rectangle, the bars beside it and the frame-to-window mapping.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "display/private/view.h"

namespace {
// Float-to-int conversions here saturate: a huge or undefined value must not become UB.
int32_t saturate(double value) {
    // NaN fails both comparisons below and would reach the cast, so it is caught first. Values in
    // range are cut towards zero.
    if (std::isnan(value)) return 0;
    if (value <= -2147483648.0) return INT32_MIN;
    if (value >= 2147483647.0) return INT32_MAX;
    return static_cast<int32_t>(value);
}

View whole_frame(const ViewInput& in) {
    View v;
    v.x1 = in.frame_width - 1;
    v.y1 = in.frame_height - 1;
    v.width = in.frame_width;
    v.height = in.frame_height;
    return v;
}

// Derives size and scale from the corners, so it runs after they are final. The corners are
// inclusive: 0 to 1279 is 1280 pixels, which over a 640 frame gives scale 2. The frame must have
// area, as its size is the divisor.
void finish(View* v, const ViewInput& in) {
    v->width = v->x1 - v->x0 + 1;
    v->height = v->y1 - v->y0 + 1;
    v->scale_x = static_cast<float>(v->width) / static_cast<float>(in.frame_width);
    v->scale_y = static_cast<float>(v->height) / static_cast<float>(in.frame_height);
}

// A window the window manager keeps at another size (maximised, tiled): the frame centred at
// the largest whole scale that fits, so every frame pixel stays a sharp square of pixels. A
// window too small for the frame shows its top left 1:1.
View centred_whole_scale(const ViewInput& in) {
    // Integer division gives the whole scale. A 640 x 400 frame in a 1920 x 1080 window gets
    // min(3, 2) = 2, so it takes 1280 x 800 pixels starting at (320, 140).
    const int32_t factor =
        std::min(in.window_width / in.frame_width, in.window_height / in.frame_height);
    if (factor < 1) return whole_frame(in);
    View v;
    v.width = in.frame_width * factor;
    v.height = in.frame_height * factor;
    v.x0 = (in.window_width - v.width) / 2;
    v.y0 = (in.window_height - v.height) / 2;
    v.x1 = v.x0 + v.width - 1;
    v.y1 = v.y0 + v.height - 1;
    v.scale_x = v.scale_y = static_cast<float>(factor);
    return v;
}

// Aspect kept: the frame fills one dimension and is centred in the other (at least one pixel,
// so the scales never reach 0).
void fit_with_bars(View* v, const ViewInput& in, float window_aspect, float frame_aspect) {
    // A window wider than the frame's shape gets bars left and right (bar_kind 1), otherwise above
    // and below (bar_kind 2). A 640 x 480 frame in 1920 x 1080 becomes 1440 wide, from x 240 to
    // 1679.
    if (window_aspect > frame_aspect) {
        const int32_t w = std::max(1, saturate(static_cast<float>(in.window_height) * frame_aspect));
        v->x0 = in.window_width / 2 - w / 2;
        v->x1 = v->x0 + w - 1;
        v->y1 = in.window_height - 1;
        v->bar_kind = 1;
    } else {
        const int32_t h = std::max(1, saturate(static_cast<float>(in.window_width) / frame_aspect));
        v->y0 = in.window_height / 2 - h / 2;
        v->y1 = v->y0 + h - 1;
        v->x1 = in.window_width - 1;
        v->bar_kind = 2;
    }
}
}  // namespace

View compute_view(const ViewInput& in) {
    bool scale = false, keep_aspect = false, smooth = false;
    // Full screen takes precedence, and the user's resize mode counts only outside it. Only
    // full-screen mode 2 keeps the aspect here; the resize modes stretch the frame over the whole
    // window.
    if (in.fullscreen_mode == 1 || in.fullscreen_mode == 2) {
        scale = true;
        keep_aspect = in.fullscreen_mode == 2;
        smooth = in.fullscreen_smooth;
    } else if (in.user_resize_mode == 1 || in.user_resize_mode == 2) {
        scale = true;
        smooth = in.user_resize_mode == 2;
    }
    // Equal sizes are shown 1:1 whatever the modes say, so smoothing is not requested either.
    if (in.frame_width == in.window_width && in.frame_height == in.window_height) return whole_frame(in);
    // A window or frame without area (a minimised window) has nothing to scale to.
    const bool has_area = in.frame_width > 0 && in.frame_height > 0 && in.window_width > 0 &&
                          in.window_height > 0;
    if (!has_area) return whole_frame(in);
    if (!scale) return centred_whole_scale(in);
    View v;
    v.smooth = smooth;
    v.x1 = in.window_width - 1;
    v.y1 = in.window_height - 1;
    const float window_aspect = static_cast<float>(in.window_width) / static_cast<float>(in.window_height);
    const float frame_aspect = static_cast<float>(in.frame_width) / static_cast<float>(in.frame_height);
    if (keep_aspect && window_aspect != frame_aspect) fit_with_bars(&v, in, window_aspect, frame_aspect);
    finish(&v, in);
    return v;
}

PixelSpan map_span(int32_t a, int32_t b, float scale, int32_t origin) {
    const int32_t start = saturate(static_cast<double>(std::nearbyint(static_cast<float>(a) * scale)) + origin);
    const int32_t length = saturate(static_cast<float>(std::llabs(int64_t{b} - a) + 1) * scale + 0.99);
    return {start, length};
}

// The bars are given in frame coordinates, since drawing maps them through the same view. Without
// bars the count stays 0 and draw_bars draws nothing.
BarRects bar_rects(const View& view, int32_t frame_width, int32_t frame_height,
                   int32_t window_width, int32_t window_height) {
    BarRects bars{};
    if (view.bar_kind == 1) {
        // The extra unit carries the bar past the window edge so rounding leaves no strip
        // uncovered. With x0 240 and scale 2.25, left is -108, which maps to window x -3, and the
        // bar ends just before 240.
        const int32_t left = saturate(std::nearbyint(-view.x0 / view.scale_x - 1));
        const int32_t right = saturate(std::nearbyint((window_width - view.x0 - 1) / view.scale_x + 1));
        bars = {2, {{left, 0, -1, frame_height - 1}, {frame_width, 0, right, frame_height - 1}}};
    } else if (view.bar_kind == 2) {
        const int32_t top = saturate(std::nearbyint(-view.y0 / view.scale_y - 1));
        const int32_t bottom = saturate(std::nearbyint((window_height - view.y0 - 1) / view.scale_y + 1));
        bars = {2, {{0, top, frame_width - 1, -1}, {0, frame_height, frame_width - 1, bottom}}};
    }
    return bars;
}

namespace {
// The texture coordinates stay 0.01 inside the outer texels so nearest filtering never
// reaches into the neighbour of the first or the last one.
void texture_span(int32_t s1, int32_t s2, int32_t size, float* t1, float* t2) {
    const float extent = static_cast<float>(std::max(1, size));
    // A reversed span mirrors the image, so the inset swaps sides. For size 8, 0 to 7 gives 0.01/8
    // to 7.99/8, and 7 to 0 gives the same two values in the opposite order.
    const bool forward = s2 >= s1;
    *t1 = (static_cast<float>(s1) + (forward ? 0.01f : 0.99f)) / extent;
    *t2 = (static_cast<float>(s2) + (forward ? 0.99f : 0.01f)) / extent;
}
}  // namespace

ImageQuad map_image_quad(const View& view, ImageRect source, ImageRect destination,
                         int32_t texture_width, int32_t texture_height) {
    // map_span needs its start first, so a reversed destination is put in order and the source
    // reversed instead. The mirroring then lives in the texture coordinates alone.
    if (destination.x1 > destination.x2) {
        std::swap(destination.x1, destination.x2);
        std::swap(source.x1, source.x2);
    }
    if (destination.y1 > destination.y2) {
        std::swap(destination.y1, destination.y2);
        std::swap(source.y1, source.y2);
    }
    const PixelSpan x = map_span(destination.x1, destination.x2, view.scale_x, view.x0);
    const PixelSpan y = map_span(destination.y1, destination.y2, view.scale_y, view.y0);
    ImageQuad quad{};
    quad.left = static_cast<float>(x.start);
    // The right and bottom edges lie one past the last pixel. The sum is 64-bit because a
    // saturated start plus length could overflow int32_t.
    quad.right = static_cast<float>(int64_t{x.start} + x.length);
    quad.top = static_cast<float>(y.start);
    quad.bottom = static_cast<float>(int64_t{y.start} + y.length);
    texture_span(source.x1, source.x2, texture_width, &quad.u1, &quad.u2);
    texture_span(source.y1, source.y2, texture_height, &quad.v1, &quad.v2);
    return quad;
}

WindowRect window_rect_of(const View& view, int32_t x, int32_t y, int32_t width, int32_t height,
                          int32_t frame_width, int32_t frame_height, int32_t window_width,
                          int32_t window_height) {
    // One frame pixel is added on each side, as smoothing lets a changed texel tint its
    // neighbours, and one window pixel more below for rounding. At scale 2 and origin 0, x 10 with
    // width 4 becomes frame pixels 9 to 14, then window x 17 up to 31, a width of 14.
    const PixelSpan across = map_span(std::max(0, x - 1), std::min(frame_width - 1, x + width),
                                      view.scale_x, view.x0);
    const PixelSpan down = map_span(std::max(0, y - 1), std::min(frame_height - 1, y + height),
                                    view.scale_y, view.y0);
    const int32_t left = std::max(0, across.start - 1), top = std::max(0, down.start - 1);
    const int32_t right = std::min(window_width, across.start + across.length + 1);
    const int32_t bottom = std::min(window_height, down.start + down.length + 1);
    // A part wholly outside the window gets a width or height of 0 instead of a negative one, and
    // draw_and_present_part then skips it.
    return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}
