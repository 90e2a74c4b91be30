// GL state cache and triangle batch: state changes only when they differ, one draw per batch.
#pragma once

#include <cstdint>

struct hardware_img;

// Forgets every cached state, so the next use sets each one again. Start-up and tests.
void gl_state_invalidate();
// Forgets the cached projection, after a reshape.
void gl_forget_projection();
// Forgets the bound texture, after an upload bound its own.
void gl_forget_texture_binding();

// Makes the window the render target: viewport and orthographic projection over the window
// in window pixels with y pointing down. Window thread only (as are all functions below).
void gl_target_window(int32_t width, int32_t height);

// The fixed drawing state of every image draw: texture bound with its filter and wrap mode,
// blending on or off, depth test and culling off.
void gl_use_image(hardware_img* image, bool smooth, bool blend);

// Queues one 2D triangle: three (x, y) window positions and three (u, v) texture coordinates.
void batch_add_triangle(const float xy[6], const float uv[6]);
// Draws the queued triangles with one call.
void batch_flush();
