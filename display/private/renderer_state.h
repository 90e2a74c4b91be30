// The renderer's window and view state, shared by the renderer's own files.
#pragma once

#include <atomic>
#include <cstdint>

#include "display/private/view.h"

struct display_frame;
struct hardware_img;

// The frame and window sizes when the window's size was last asked for.
struct SizeRequest {
    int32_t frame_width = 0, frame_height = 0, window_width = 0, window_height = 0;
    bool operator==(const SizeRequest&) const = default;
};

// Window thread only.
struct RendererState {
    int32_t window_width = 640, window_height = 400;
    int32_t previous_window_width = 640, previous_window_height = 400;
    bool reshape_pending = true;
    int64_t reshape_requested_ms = 0;  // clock_ms() when reshape_pending was last set
    bool window_resized = false;
    int32_t shown_width = 0, shown_height = 0;
    int32_t last_frame_width = 640, last_frame_height = 400;
    float frame_aspect = 1.6f;
    float kept_window_aspect = 1.6f;
    View view;
    uint64_t last_rendered_sequence = 0;
    // The frame whose picture the software page's texture holds (0 none or unknown), and the
    // frame the window shows whole, with the window size and view it was shown at (0 when a
    // paused or failed drawing left the window behind). A frame built on the shown one is
    // drawn and shown only where it changed.
    uint64_t texture_sequence = 0;
    uint64_t presented_sequence = 0;
    int32_t presented_window_width = 0, presented_window_height = 0;
    View presented_view;
    int32_t software_rasteriser = -1;  // whether the CPU draws the GL pictures; -1 not asked yet
    bool render_busy = false;
    int32_t software_screen_hardware_frame = 0;
    int32_t bar_image = 0;  // the 1 x 1 black image the bars are drawn with
    // A window manager that keeps the window at its own size (maximised, tiled) is asked once
    // per change of frame or window size, not on every frame; a reshape to the size asked for
    // ends the request, so the next drag of the border is answered again.
    SizeRequest last_size_request;
    int32_t requested_width = 0, requested_height = 0;
    uint64_t size_requests = 0;  // window sizes asked for so far, for tests
};
extern RendererState renderer;

// Redraws per second. Written by the refresh-rate setting (program thread); read by the timer.
extern std::atomic<double> refresh_rate;
// Written by the resize setting (program thread); read by the display callback.
extern std::atomic<bool> snap_window_to_frame;
extern std::atomic<int32_t> user_resize_mode;
// Written by the reshape callback; read (and resize_event cleared) by the resize queries.
extern std::atomic<int32_t> resize_event, resize_event_width, resize_event_height;

// Set by renderer_window_exposed (the window thread's Expose hook); taken by the display
// callback, which then draws the frame on show again.
extern std::atomic<bool> window_exposed;

// A window resize the toolkit never confirms (a maximised window, a window manager that
// refuses) must not hold full-screen requests back for ever.
inline constexpr int64_t kReshapeWaitLimitMs = 1000;

// Asks the toolkit for a client size and marks the reshape as pending. Window thread.
void request_window_size(int32_t width, int32_t height);

// Frame choice over the pool: the index of the frame to draw (-1 none) and whether it has
// just started showing. Moves the frame states as the renderer may. Window thread.
struct FrameTake {
    int32_t index = -1;
    bool is_new = false;
};
FrameTake take_frame(display_frame* pool, int32_t count);
// Whether take_frame would start showing a frame; moves nothing. Any thread.
bool newer_frame_ready(const display_frame* pool, int32_t count);
// Whether the display callback would draw now: a newer frame, a reshape, a full-screen
// request or hardware commands. Window thread.
bool renderer_has_work();

// A new frame that only changes part of the picture the window shows whole is uploaded,
// drawn and shown for that part; false when the whole frame must be drawn. Window thread.
bool draw_only_changed_part(const display_frame& frame);
// After a whole frame was shown: the picture, window size and view it was shown at.
void remember_presented(uint64_t sequence);

// Window-size policy and full-screen switching before a drawing. Window thread.
void apply_window_policy(const display_frame& frame);
void apply_fullscreen_request();

// The layers. Window thread.
void draw_layers(const display_frame& frame, bool is_new);
void draw_software_layer(const display_frame& frame, bool is_new, bool blend);
void draw_bars(int32_t frame_width, int32_t frame_height);
void run_old_commands(uint64_t frame_sequence);
void run_frame_commands(uint64_t frame_sequence, int32_t layer, bool first_position);
bool hardware_commands_waiting();
// Whether any hardware image was ever queued for the layers. Window thread.
bool hardware_commands_ever_submitted();
void hardware_commands_init();

// Draws a source rectangle of a hardware image onto a destination rectangle in frame pixels,
// through the current view. Window thread.
void draw_image_on_window(hardware_img* image, ImageRect source, ImageRect destination, bool smooth,
                          bool blend);
