// A thread that sleeps on its own X connection until the server reports a lock key change.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>

#include <pthread.h>

#include <thread>

#include "platform/platform.h"
#include "platform/x11/thread_display.h"

namespace {

// Only the lock toggles matter: Caps Lock and Num Lock are locked modifiers, Scroll Lock
// usually only its light. Held Shift keys and pointer buttons are left out, so typing costs
// the thread no wake-ups.
bool select_lock_events(Display* display) {
    return XkbSelectEventDetails(display, XkbUseCoreKbd, XkbStateNotify, XkbAllStateComponentsMask,
                                 XkbModifierLockMask) &&
           XkbSelectEvents(display, XkbUseCoreKbd, XkbIndicatorStateNotifyMask,
                           XkbIndicatorStateNotifyMask);
}

void watch(void (*on_change)()) {
    Display* display = thread_display.get();
    if (!display || !thread_display.has_xkb() || !select_lock_events(display)) return;
    XFlush(display);
    for (;;) {
        // Blocks in the connection's read; a lost server ends the process in its handler.
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MappingNotify) XRefreshKeyboardMapping(&event.xmapping);
        if (event.type == thread_display.xkb_event_base()) on_change();
    }
}

}  // namespace

void start_lock_key_watch(void (*on_change)()) {
    std::thread thread(watch, on_change);
    pthread_setname_np(thread.native_handle(), "lock-keys");
    thread.detach();
}
