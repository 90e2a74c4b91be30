// A real window manager (openbox) on a test's private X server, and the requests a player makes
// of it: minimise, restore, maximise, move.
#pragma once

#include <sys/types.h>

#include <string>

#include "tests/support/x_session.h"

class WindowManager {
  public:
    // Whether openbox is installed.
    static bool available();

    // Starts openbox on the session's server and waits until it manages the screen.
    explicit WindowManager(XSession& session);
    ~WindowManager();
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    bool ok() const { return running_; }
    const std::string& error() const { return error_; }

    // Requests as a pager or the title bar's buttons send them (EWMH and ICCCM messages).
    bool minimise(Window window);
    bool restore(Window window);
    bool maximise(Window window);
    bool move(Window window, int x, int y);
    // Whether the window is mapped and viewable (a minimised window is not).
    bool viewable(Window window);
    // The window's top-left corner on the screen.
    bool position(Window window, int* x, int* y);

  private:
    bool send_to_root(Window window, const char* message, long a, long b, long c, long d);

    XSession& session_;
    pid_t pid_ = -1;
    bool running_ = false;
    std::string error_;
};

// Lays a plain white window (not managed, so it appears and vanishes at once) over the window
// for about 100 ms and takes it away: the X server then asks the window to repaint itself.
void pass_window_over(XSession& session, Window window);

// Skips the current test when openbox is missing.
#define KELDORA_SKIP_WITHOUT_OPENBOX()                                             \
    do {                                                                           \
        if (!WindowManager::available())                                           \
            GTEST_SKIP() << "openbox is not installed (apt-get install openbox); " \
                            "window-manager test skipped";                         \
    } while (0)
