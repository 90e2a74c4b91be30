// The mouse's freeglut callbacks, and raw movement asked for on the first movement over the
// window.
#include "host/private/mouse_callbacks.h"

#include <GL/freeglut.h>

#include "display/mouse.h"
#include "platform/raw_motion.h"

namespace {

// Window thread only.
void* window_display = nullptr;
bool raw_motion_asked = false;

void start_raw_motion_once() {
    if (raw_motion_asked) return;
    raw_motion_asked = true;
    if (!enable_raw_motion(window_display, mouse_raw_motion)) mouse_use_position_differences(true);
}

void on_motion(int x, int y) {
    start_raw_motion_once();
    refresh_raw_motion_devices();
    mouse_motion_callback(x, y);
}

}  // namespace

void register_mouse_callbacks(void* x_display) {
    window_display = x_display;
    glutMouseFunc(mouse_button_callback);
    glutMotionFunc(on_motion);
    glutPassiveMotionFunc(on_motion);
}

void register_mouse_wheel_callback() { glutMouseWheelFunc(mouse_wheel_callback); }
