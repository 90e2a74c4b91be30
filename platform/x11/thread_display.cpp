// Each thread's own X connection, with the XKB extension looked up once when it opens.
#include "platform/x11/thread_display.h"

#include <X11/XKBlib.h>

thread_local ThreadDisplay thread_display;

ThreadDisplay::~ThreadDisplay() {
    if (display_) XCloseDisplay(display_);
}

Display* ThreadDisplay::get() {
    if (!tried_) {
        tried_ = true;
        display_ = XOpenDisplay(nullptr);
        if (display_) has_xkb_ = query_xkb(display_);
    }
    return display_;
}

bool ThreadDisplay::watch_locks() {
    if (!watching_ && get() && has_xkb_) {
        watching_ = XkbSelectEvents(display_, XkbUseCoreKbd,
                                    XkbStateNotifyMask | XkbIndicatorStateNotifyMask,
                                    XkbStateNotifyMask | XkbIndicatorStateNotifyMask);
    }
    return watching_;
}

bool ThreadDisplay::query_xkb(Display* display) {
    int opcode = 0, error = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
    return XkbQueryExtension(display, &opcode, &xkb_event_base_, &error, &major, &minor);
}
