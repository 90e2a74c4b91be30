// The mouse's freeglut callbacks and the start of raw movement.
#pragma once

// Registers the button, motion and passive-motion callbacks; the first movement over the
// window then asks for raw movement on the window's X connection (or, without it, makes the
// movement from successive pointer positions). Window thread, after the window exists.
void register_mouse_callbacks(void* x_display);
// Registers the wheel callback. Window thread.
void register_mouse_wheel_callback();
