// The mouse's freeglut callbacks, and raw movement asked for on the first movement over the
// window.
#include "host/private/mouse_callbacks.h"

#include <GL/freeglut.h>

#include "display/mouse.h"
#include "display/selection.h"
#include "host/private/window_commands.h"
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
    if (selection_dragging()) selection_extend(x, y);
    mouse_motion_callback(x, y);
}

// The left button selects text and the middle one pastes, with Shift held once the program
// has read the mouse, so that its own clicks and drags stay its own. The program's mouse
// queue records every button either way.
void on_button(int button, int state, int x, int y) {
    const bool for_the_window =
        (glutGetModifiers() & GLUT_ACTIVE_SHIFT) != 0 || !mouse_read_by_program();
    if (button == GLUT_LEFT_BUTTON && state == GLUT_DOWN && for_the_window) {
        selection_begin(x, y);
    } else if (button == GLUT_LEFT_BUTTON && state == GLUT_UP && selection_dragging()) {
        copy_selection();
    } else if (button == GLUT_MIDDLE_BUTTON && state == GLUT_DOWN && for_the_window) {
        run_window_command(WindowCommand::PastePrimary);
    }
    mouse_button_callback(button, state, x, y);
}

}  // namespace

void register_mouse_callbacks(void* x_display) {
    window_display = x_display;
    glutMouseFunc(on_button);
    glutMotionFunc(on_motion);
    glutPassiveMotionFunc(on_motion);
}

void register_mouse_wheel_callback() { glutMouseWheelFunc(mouse_wheel_callback); }
