// Whether an X display can be opened: the front-end choice asks before any window exists.
#include <X11/Xlib.h>

#include "platform/platform.h"

bool x_display_opens() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    XCloseDisplay(display);
    return true;
}
