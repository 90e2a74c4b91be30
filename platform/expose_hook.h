// Exposures of the program's window that the X server makes (uncovered, mapped, restored), as
// opposed to the redraw requests the runtime sends itself.
#pragma once

// Calls exposed() for every Expose event the server makes for the window, as Xlib reads it off
// freeglut's connection; events sent with XSendEvent (request_window_redraw) do not count.
// Window thread, after the window exists; exposed() runs on the window thread with the display
// locked, so it must not call Xlib.
void install_expose_hook(void* x_display, unsigned long window, void (*exposed)());
