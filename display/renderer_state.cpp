// The renderer's state, its start-up reset and the window size requests.
#include <GL/glew.h>
#include <GL/freeglut.h>

#include "display/fullscreen.h"
#include "display/private/gl_state.h"
#include "display/private/hardware_image.h"
#include "display/private/renderer_state.h"
#include "display/renderer.h"
#include "platform/platform.h"

// Holds the single renderer record and the atomics for display settings, resize events and layer
// order, and returns them to their start values. renderer_init replaces the record, then stores
// the atomics, then resets the full-screen, GL state and hardware image modules.
// request_window_size asks the toolkit for a size and notes the request in the record, where the
// window code later finds it pending.
RendererState renderer;
std::atomic<double> refresh_rate{60.0};
std::atomic<bool> snap_window_to_frame{true};
std::atomic<int32_t> user_resize_mode{0};
std::atomic<int32_t> resize_event{0}, resize_event_width{0}, resize_event_height{0};
std::atomic<int32_t> layer_order[4] = {1, 2, 3, 4};
std::atomic<bool> window_exposed{false};

void renderer_window_exposed() { window_exposed.store(true, std::memory_order_release); }

void renderer_init() {
    renderer = RendererState{};
    // Before the window and the other threads exist, which see these values through their
    // own start, so no ordering is needed here.
    refresh_rate.store(60.0, std::memory_order_relaxed);
    snap_window_to_frame.store(true, std::memory_order_relaxed);
    user_resize_mode.store(0, std::memory_order_relaxed);
    resize_event.store(0, std::memory_order_relaxed);
    window_exposed.store(false, std::memory_order_relaxed);
    resize_event_width.store(0, std::memory_order_relaxed);
    resize_event_height.store(0, std::memory_order_relaxed);
    // A position of 0 means not drawn, so the start order 1, 2, 3, 4 shows all four layers.
    for (int i = 0; i < 4; ++i) layer_order[i].store(i + 1, std::memory_order_relaxed);
    fullscreen_reset();
    gl_state_invalidate();
    hardware_images_init();
    hardware_commands_init();
}

void request_window_size(int32_t width, int32_t height) {
    glutReshapeWindow(width, height);
    glutPostRedisplay();
    renderer.requested_width = width;
    renderer.requested_height = height;
    ++renderer.size_requests;
    // The reshape arrives later, if at all, so the flag is kept with the time of asking.
    // Full-screen requests wait on the pair until the answer or the time limit.
    renderer.reshape_pending = true;
    renderer.reshape_requested_ms = clock_ms();
}
