// Showing part of a double-buffered GL window: one rectangle of the back buffer copied to the
// window, where a buffer swap would send every pixel.
#pragma once

#include <cstdint>

// Whether present_window_part can work in the current GL context (the server's GLX offers the
// copy). Window thread, with the window's context current.
bool window_part_presentable();

// Copies x, y, width x height window pixels (origin at the top left) of the back buffer to the
// window, after the drawing so far. The back buffer keeps its pixels, but a later swap may
// leave it undefined, so draw all of a rectangle before presenting it. Window thread.
void present_window_part(int32_t x, int32_t y, int32_t width, int32_t height, int32_t window_height);

// Whether colours 0xAARRGGBB can be put on the window as they are: its visual is true colour
// with 8-bit red, green and blue where those colours keep them, 32 bits a pixel. Window thread.
bool window_takes_frame_pixels();

// Puts the width x height pixels at x, y of a picture `stride` pixels wide and `rows` high at
// window_x, window_y of the window, by core X drawing (no GL), and sends them at once. Only
// for a window whose GL pictures are drawn by the CPU: a software rasteriser's own present is
// a put of the same kind, after waking its threads. Window thread.
void put_frame_pixels(const uint32_t* picture, int32_t stride, int32_t rows, int32_t x, int32_t y,
                      int32_t width, int32_t height, int32_t window_x, int32_t window_y);
