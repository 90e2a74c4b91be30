// Window events that freeglut does not deliver: the close request and the Pause, Break and
// Scroll Lock keys, caught as Xlib converts them from the wire; Ctrl+Enter made a line feed.
#pragma once

struct WindowEventSink {
    void (*close_requested)();           // the window manager asked the window to close
    void (*key_changed)(int code, bool down); // runtime key code of Pause, Break or Scroll Lock
};

// Installs the hooks on the window's X connection. Window thread only, after the window exists;
// the sink runs on the window thread while freeglut reads its events. The codes passed are
// 100019 (Pause), 100318 (Break: Pause or Scroll Lock with Ctrl) and 100302 (Scroll Lock).
void install_window_event_hooks(void* x_display, const WindowEventSink& sink);

// Asks the window thread to redraw now (an Expose event through a private connection of the
// calling thread), so a new frame need not wait for the next redisplay timer. Any thread other
// than the window thread; does nothing before the hooks are installed.
void request_window_redraw();
// The window that request_window_redraw exposes. Window thread, once the window exists.
void set_redraw_window(unsigned long window);
