// A private X connection for each thread that talks to the server besides the window thread.
#pragma once

#include <X11/Xlib.h>

// The calling thread's own connection, opened on first use and closed when the thread ends,
// so that the refresh thread never shares Xlib state with the window thread. A connection
// that cannot be opened is not tried again: a retry could block the thread on a dead host.
class ThreadDisplay {
  public:
    ThreadDisplay() = default;
    ~ThreadDisplay();
    ThreadDisplay(const ThreadDisplay&) = delete;
    ThreadDisplay& operator=(const ThreadDisplay&) = delete;

    Display* get();
    bool has_xkb() const { return has_xkb_; }
    int xkb_event_base() const { return xkb_event_base_; }
    // Asks once for XKB's state and indicator notifications; false when they cannot be had.
    bool watch_locks();

  private:
    bool query_xkb(Display* display);
    Display* display_ = nullptr;
    int xkb_event_base_ = 0;
    bool watching_ = false;
    bool tried_ = false;
    bool has_xkb_ = false;
};

// The calling thread's connection: the keyboard state queries and the redraw requests share it.
extern thread_local ThreadDisplay thread_display;
