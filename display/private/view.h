// The scaling rule: where in the window the frame goes, and the frame-to-window pixel mapping.
#pragma once

#include <cstdint>

struct ViewInput {
    int32_t frame_width, frame_height;    // shown_width x shown_height
    int32_t window_width, window_height;  // client size from the last reshape
    int32_t fullscreen_mode;              // 0 windowed, 1 stretched, 2 aspect kept
    bool fullscreen_smooth;
    int32_t user_resize_mode;             // windowed: 0 whole scales, centred; 1 stretched; 2 smoothed
};

// Window pixels covered by the frame, inclusive, and the bars around it.
struct View {
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int32_t width = 0, height = 0;
    float scale_x = 1.0f, scale_y = 1.0f;  // window pixels per frame pixel
    bool smooth = false;
    int32_t bar_kind = 0;                  // 0 none, 1 left and right, 2 top and bottom
    bool operator==(const View&) const = default;
};

View compute_view(const ViewInput& in);

// A span of window pixels: first pixel and pixel count.
struct PixelSpan {
    int32_t start, length;
};
// Maps a frame-pixel span a..b (inclusive, a <= b) to window pixels along one axis.
PixelSpan map_span(int32_t a, int32_t b, float scale, int32_t origin);

// The two bars in frame coordinates, each x1, y1, x2, y2 inclusive; kind 0 has none.
struct BarRects {
    int32_t count;
    int32_t rect[2][4];
};
BarRects bar_rects(const View& view, int32_t frame_width, int32_t frame_height,
                   int32_t window_width, int32_t window_height);

// A rectangle of pixels, corners inclusive; x2 < x1 or y2 < y1 mirrors the picture.
struct ImageRect {
    int32_t x1, y1, x2, y2;
};
// The quad that draws a source rectangle of a texture onto a destination rectangle given in
// frame pixels: window pixels (right and bottom exclusive) and texture coordinates.
struct ImageQuad {
    float left, top, right, bottom;
    float u1, v1, u2, v2;
};
ImageQuad map_image_quad(const View& view, ImageRect source, ImageRect destination,
                         int32_t texture_width, int32_t texture_height);

// Window pixels, right and bottom exclusive; empty when width or height is 0.
struct WindowRect {
    int32_t x, y, width, height;
};
// The window pixels that show frame pixels x, y, width x height (not empty), with a pixel
// around them for the neighbours a smoothed view blends in, kept inside the window.
WindowRect window_rect_of(const View& view, int32_t x, int32_t y, int32_t width, int32_t height,
                          int32_t frame_width, int32_t frame_height, int32_t window_width,
                          int32_t window_height);
