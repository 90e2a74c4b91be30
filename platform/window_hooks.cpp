// Xlib wire-to-event hooks on freeglut's connection: close requests become a flag instead of a
// destroyed window, and the keys freeglut ignores reach the runtime's key handler.
#include "platform/window_hooks.h"

// Standard headers first: Xlibint.h defines min and max as macros.
#include <atomic>

#include <X11/Xlib.h>
#include <X11/Xlibint.h>
#include <X11/keysym.h>

#include "platform/private/thread_display.h"

namespace {

using WireToEvent = Bool (*)(Display*, XEvent*, xEvent*);

WindowEventSink event_sink{};
WireToEvent original_client_message = nullptr;
WireToEvent original_key_press = nullptr;
WireToEvent original_key_release = nullptr;
Atom wm_protocols = 0;
Atom wm_delete_window = 0;
KeyCode pause_keycode = 0;
KeyCode break_keycode = 0;
KeyCode scroll_lock_keycode = 0;
KeyCode return_keycode = 0;
KeyCode keypad_enter_keycode = 0;
KeyCode line_feed_keycode = 0; // the J key: Ctrl+J is the line feed
// Written once by the window thread when the hooks are installed; read by request_window_redraw.
std::atomic<Window> hooked_window{0};

// Only keycodes are compared here: the hooks run with the display locked, so they must not
// call back into Xlib.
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

// Ctrl+Pause and Ctrl+Scroll Lock are Break. Ctrl is read from the event itself: these hooks
// run as Xlib reads events off the wire, before freeglut has dispatched the Ctrl press.
void report_key(const XKeyEvent& key, bool down) {
    if (!event_sink.key_changed) return;
    const bool with_ctrl = (key.state & ControlMask) != 0;
    if (key.keycode == pause_keycode || key.keycode == break_keycode) {
        event_sink.key_changed(with_ctrl || key.keycode != pause_keycode ? 100318 : 100019, down);
    } else if (key.keycode == scroll_lock_keycode) {
        event_sink.key_changed(with_ctrl ? 100318 : 100302, down);
    }
}

// X gives Ctrl+Enter the character of Ctrl+M (13); a PC keyboard gives the line feed (10).
// The event becomes Ctrl+J, whose character freeglut then reads as 10.
void make_ctrl_enter_a_line_feed(XKeyEvent& key) {
    if (!(key.state & ControlMask) || line_feed_keycode == 0) return;
    if (key.keycode == return_keycode || key.keycode == keypad_enter_keycode) {
        key.keycode = line_feed_keycode;
    }
}

Bool on_key_press(Display* display, XEvent* event, xEvent* wire) {
    Bool keep = original_key_press(display, event, wire);
    make_ctrl_enter_a_line_feed(event->xkey);
    report_key(event->xkey, true);
    return keep;
}

Bool on_key_release(Display* display, XEvent* event, xEvent* wire) {
    Bool keep = original_key_release(display, event, wire);
    make_ctrl_enter_a_line_feed(event->xkey);
    report_key(event->xkey, false);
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

void install_window_event_hooks(void* x_display, const WindowEventSink& sink) {
    auto* display = static_cast<Display*>(x_display);
    event_sink = sink;
    wm_protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    wm_delete_window = XInternAtom(display, "WM_DELETE_WINDOW", False);
    pause_keycode = XKeysymToKeycode(display, XK_Pause);
    break_keycode = XKeysymToKeycode(display, XK_Break);
    if (break_keycode == pause_keycode) break_keycode = 0;
    scroll_lock_keycode = XKeysymToKeycode(display, XK_Scroll_Lock);
    return_keycode = XKeysymToKeycode(display, XK_Return);
    keypad_enter_keycode = XKeysymToKeycode(display, XK_KP_Enter);
    line_feed_keycode = XKeysymToKeycode(display, XK_j);
    original_client_message = XESetWireToEvent(display, ClientMessage, on_client_message);
    original_key_press = XESetWireToEvent(display, KeyPress, on_key_press);
    original_key_release = XESetWireToEvent(display, KeyRelease, on_key_release);
}

void set_redraw_window(unsigned long window) { hooked_window.store(window, std::memory_order_release); }
