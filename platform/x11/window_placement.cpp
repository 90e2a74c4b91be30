// Places the program's window on a bare X server: centred on the screen.
#include "platform/window_placement.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>

// A window manager announces itself with a check window on the root window (EWMH).
bool window_manager_running(void* x_display) {
    auto* display = static_cast<Display*>(x_display);
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                          XA_WINDOW, &type, &format, &count, &left, &data);
    const bool running = status == Success && data != nullptr && count == 1;
    if (data) XFree(data);
    return running;
}

void place_window_without_manager(void* x_display, unsigned long window, int width, int height) {
    auto* display = static_cast<Display*>(x_display);
    if (!display || !window || window_manager_running(display)) return;
    const int screen = DefaultScreen(display);
    const int x = std::max(0, (DisplayWidth(display, screen) - width) / 2);
    const int y = std::max(0, (DisplayHeight(display, screen) - height) / 2);
    XMoveWindow(display, window, x, y);
    XFlush(display);
}
