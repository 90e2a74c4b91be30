// The redisplay timer and reshape callbacks.
#include <GL/glew.h>
#include <GL/freeglut.h>

#include <algorithm>

#include "display/private/gl_state.h"
#include "display/private/renderer_state.h"
#include "display/renderer.h"

// Asks for a redisplay when the display callback would have something to draw, then re-arms
// itself for one frame time, trunc(1000 / refresh_rate) ms: a check about every 16 ms at
// 60 Hz. The timer takes the whole period rather than sleeping part of it inside the
// callback, which would wake the window thread twice a frame; and an idle check posts
// nothing, since a redisplay costs the toolkit a context switch even when nothing is drawn.
void renderer_timer(int value) {
    if (renderer_has_work()) glutPostRedisplay();
    const double rate = refresh_rate.load(std::memory_order_relaxed);
    const int32_t period_ms = static_cast<int32_t>(1000.0 / rate);
    glutTimerFunc(static_cast<unsigned>(std::max(1, period_ms)), renderer_timer, value);
}

void renderer_reshape(int width, int height) {
    resize_event_width.store(width, std::memory_order_relaxed);
    resize_event_height.store(height, std::memory_order_relaxed);
    resize_event.store(-1, std::memory_order_release);
    renderer.previous_window_width = renderer.window_width;
    renderer.previous_window_height = renderer.window_height;
    renderer.window_width = width;
    renderer.window_height = height;
    renderer.reshape_pending = false;
    if (width == renderer.requested_width && height == renderer.requested_height) {
        renderer.last_size_request = SizeRequest{};
    }
    renderer.window_resized = true;
    gl_forget_projection();
}
