// The redisplay timer and reshape callbacks.
#include <GL/glew.h>
#include <GL/freeglut.h>

#include <algorithm>

#include "display/private/gl_state.h"
#include "display/private/renderer_state.h"
#include "display/renderer.h"
#include "platform/platform.h"

namespace {
// The callback sleeps this long itself, so the next timer is armed that much earlier.
constexpr int32_t kTimerSleepMs = 4;
}  // namespace

// Asks for a redisplay, then re-arms itself: trunc(1000 / refresh_rate) - 4 ms, at least 1 ms,
// which is 12 ms at 60 Hz and so a redisplay about every 16 ms.
void renderer_timer(int value) {
    glutPostRedisplay();
    sleep_ms(kTimerSleepMs);
    const double rate = refresh_rate.load(std::memory_order_relaxed);
    const int32_t period_ms = static_cast<int32_t>(1000.0 / rate);
    glutTimerFunc(static_cast<unsigned>(std::max(1, period_ms - kTimerSleepMs)), renderer_timer, value);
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
    renderer.window_resized = true;
    gl_forget_projection();
}
