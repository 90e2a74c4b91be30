// The window's class, icon and process as X properties.
#include "platform/window_identity.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <vector>

#include "platform/x11/window_icon.h"

void set_window_identity(void* x_display, unsigned long x_window) {
    auto* display = static_cast<Display*>(x_display);
    const Window window = x_window;
    char name[] = "keldora", class_name[] = "Keldora";
    XClassHint class_hint{name, class_name};
    XSetClassHint(display, window, &class_hint);
    // Format 32 properties travel as longs in Xlib, whatever the width of a long.
    const std::vector<long> icon(kWindowIconWords, kWindowIconWords + kWindowIconWordCount);
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_ICON", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(icon.data()),
                    static_cast<int>(icon.size()));
    const long pid = static_cast<long>(getpid());
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&pid), 1);
    XFlush(display);
}
