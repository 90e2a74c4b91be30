// Xlib wire-to-event hooks on freeglut's connection: close requests become a flag instead of a
// destroyed window, and the keyboard is read by keycode (key_intake_x11.cpp).
#include "platform/window_hooks.h"

// Standard headers first: Xlibint.h defines min and max as macros.
#include <atomic>

#include <X11/Xlib.h>
#include <X11/Xlibint.h>

#include "platform/x11/key_intake_x11.h"
#include "platform/x11/thread_display.h"

namespace {

using WireToEvent = Bool (*)(Display*, XEvent*, xEvent*);

WindowEventSink event_sink{};
WireToEvent original_client_message = nullptr;
Atom wm_protocols = 0;
Atom wm_delete_window = 0;
// Written once by the window thread when the hooks are installed; read by request_window_redraw.
std::atomic<Window> hooked_window{0};

// The hooks run with the display in the middle of reading, so they must not call back into
// Xlib on it.
Bool on_client_message(Display* display, XEvent* event, xEvent* wire) {
    Bool keep = original_client_message(display, event, wire);
    XClientMessageEvent& message = event->xclient;
    if (message.message_type == wm_protocols &&
        static_cast<Atom>(message.data.l[0]) == wm_delete_window) {
        // freeglut would destroy the window: turn the message into one it ignores.
        message.data.l[0] = 0;
        if (event_sink.close_requested) event_sink.close_requested();
    }
    return keep;
}

}  // namespace

void request_window_redraw() {
    const Window window = hooked_window.load(std::memory_order_acquire);
    if (!window) return;
    Display* display = thread_display.get();
    if (!display) return;
    XEvent expose{};
    expose.xexpose.type = Expose;
    expose.xexpose.window = window;
    expose.xexpose.width = 1;
    expose.xexpose.height = 1;
    XSendEvent(display, window, False, ExposureMask, &expose);
    XFlush(display);
}

void install_window_event_hooks(void* x_display, unsigned long x_window,
                                const WindowEventSink& sink) {
    auto* display = static_cast<Display*>(x_display);
    event_sink = sink;
    wm_protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    wm_delete_window = XInternAtom(display, "WM_DELETE_WINDOW", False);
    original_client_message = XESetWireToEvent(display, ClientMessage, on_client_message);
    install_key_intake(display, x_window, sink);
}

void set_redraw_window(unsigned long window) { hooked_window.store(window, std::memory_order_release); }
