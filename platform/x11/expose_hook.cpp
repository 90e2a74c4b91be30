// An Xlib wire-to-event hook that reports the server's Expose events for the program's window.
#include "platform/expose_hook.h"

#include <X11/Xlib.h>
#include <X11/Xlibint.h>

namespace {

using WireToEvent = Bool (*)(Display*, XEvent*, xEvent*);

WireToEvent original_expose = nullptr;
// Written once by the window thread when the hook is installed; read by the hook (same thread).
Window exposed_window = 0;
void (*on_exposed)() = nullptr;

Bool on_expose(Display* display, XEvent* event, xEvent* wire) {
    const Bool keep = original_expose(display, event, wire);
    // send_event marks the runtime's own redraw requests, which carry no lost pixels.
    const XExposeEvent& expose = event->xexpose;
    if (!expose.send_event && expose.window == exposed_window && on_exposed) on_exposed();
    return keep;
}

}  // namespace

void install_expose_hook(void* x_display, unsigned long window, void (*exposed)()) {
    auto* display = static_cast<Display*>(x_display);
    exposed_window = window;
    on_exposed = exposed;
    original_expose = XESetWireToEvent(display, Expose, on_expose);
}
