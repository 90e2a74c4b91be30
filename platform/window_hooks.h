// Window events that freeglut does not deliver, caught as Xlib converts them from the wire:
// the close request, and the whole keyboard read by keycode.
#pragma once

#include <cstdint>

// Keys the window keeps for itself: no program ever sees them.
enum class WindowCommand {
    Nothing,
    Screenshot,      // Print Screen (without Alt, which makes it System Request)
    PastePrimary,    // (the middle button, through the mouse callbacks)
    PasteClipboard,  // Shift+Insert, Ctrl+Shift+V
};

// Runs on the window thread while freeglut reads its events.
struct WindowEventSink {
    void (*close_requested)();  // the window manager asked the window to close
    // A key pressed or released, as a runtime key code, in the order X delivered them. A
    // release always carries its press's code. Pause (100019), Break (100318: Pause or Scroll
    // Lock with Ctrl), the keypad's own codes, and 7 for a character with no code page byte.
    void (*key_changed)(int code, bool down);
    // A Shift, Ctrl or Alt key found down (or gone up) at a focus change, where no key event
    // may be made for it: held or released without one.
    void (*held_changed)(int code, bool held);
    int (*key_held)(int code);       // whether the runtime holds a key code
    void (*num_lock_seen)(bool on);  // Num Lock as a keypad key's event carries it
    // The screen's byte for a character beyond ASCII, -1 when it has none (the key rings the
    // bell and types 7).
    int32_t (*character_byte)(char32_t code_point);
    void (*window_command)(WindowCommand command);  // a window key was pressed (not repeats)
};

// Joins the window freeglut has just made (its GL context is current) to the runtime: it owns
// later dialogs, is placed when no window manager places it, reports its close request and
// keys to sink, redraws on request_window_redraw, and calls exposed() for the system's own
// exposures. Returns the native display handle that the mouse hooks take. Window thread, right
// after the window is created.
void* attach_native_window(const WindowEventSink& sink, void (*exposed)(), int width, int height);

// Installs the hooks on the window's X connection. Window thread only, after the window exists.
void install_window_event_hooks(void* x_display, unsigned long x_window,
                                const WindowEventSink& sink);

// Asks the window thread to redraw now (an Expose event through a private connection of the
// calling thread), so a new frame need not wait for the next redisplay timer. Any thread other
// than the window thread; does nothing before the hooks are installed.
void request_window_redraw();
// The window that request_window_redraw exposes. Window thread, once the window exists.
void set_redraw_window(unsigned long window);
