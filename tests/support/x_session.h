// A private Xvfb server for end-to-end tests: runs a program on it, finds its windows, types
// and clicks with XTest and reads the windows back.
#pragma once

// GoogleTest must come before Xlib, whose macros None and Bool would break its declarations;
// so the X11 headers that end-to-end tests use come from here, in this order.
// clang-format off
#include <gtest/gtest.h>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
// clang-format on
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Pixels of a window as 0xAARRGGBB with alpha 0xFF, row after row from the top.
struct WindowCapture {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;

    bool empty() const { return pixels.empty(); }
    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

struct WindowSize {
    int width = 0, height = 0;
};

// Modifier keys held around a key press (the left-hand keys).
enum KeyModifier : unsigned { kNoModifier = 0, kShift = 1, kControl = 2, kAlt = 4 };

// One Xvfb server (1280 x 1024, 24-bit TrueColor) per object, so tests may run in parallel and
// never share focus, with one program at a time running on it. Everything is torn down by the
// destructor. Not thread-safe: one test thread uses a session.
class XSession {
  public:
    static constexpr int kTimedOut = -1;   // wait_exit: the program is still running
    static constexpr int kNoProgram = -2;  // wait_exit: nothing was launched

    // Whether the Xvfb executable is installed.
    static bool xvfb_available();
    // Whether Debian's openbox window manager is installed.
    static bool window_manager_available();

    XSession();
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    // True when the server runs and accepts connections; otherwise error() says why.
    bool ok() const { return display_ != nullptr; }
    const std::string& error() const { return error_; }
    // ":N", for DISPLAY.
    std::string display_name() const;
    Display* display() const { return display_; }

    // Runs openbox on this server until the session ends; true once it manages windows.
    bool start_window_manager();
    // Kills the X server as a crash or a lost connection would; the session is then unusable
    // (ok() is false) and only wait_exit and kill_program still work.
    void kill_server();

    // Starts a program with DISPLAY set to this server; false when it cannot be started or one
    // is still running. With an output path (an existing file) its stdout and stderr are
    // appended there and its stdin is /dev/null.
    bool launch(const std::string& path, const std::vector<std::string>& args = {},
                const std::string& output_path = {});
    pid_t program_pid() const { return program_pid_; }
    // The program's exit code (128 + the signal when a signal ended it), kTimedOut or kNoProgram.
    int wait_exit(int timeout_ms);
    // Whether the program that wait_exit saw end was ended by a signal rather than exiting.
    bool ended_by_signal() const { return program_signalled_; }
    // Kills the program if it still runs.
    void kill_program();

    // A viewable window whose WM_NAME equals name, polled until timeout_ms; 0 when none. A
    // top-level window that hangs off the screen is moved onto it, as a window manager would.
    // With owner_pid, a window whose _NET_WM_PID names another process is passed over: the
    // window of a program that has just exited can outlive it for a moment.
    Window find_window(const std::string& name, int timeout_ms, pid_t owner_pid = 0);
    WindowSize window_size(Window window);
    // An 8-bit property's bytes (STRING, UTF8_STRING, ...); empty when missing.
    std::string window_property_text(Window window, const std::string& property);
    // An ATOM-list property as atom names.
    std::vector<std::string> window_property_atoms(Window window, const std::string& property);
    // WM_TRANSIENT_FOR, 0 when not set.
    Window transient_for(Window window);

    // Polls until the window has the input focus; false after timeout_ms.
    bool wait_for_focus(Window window, int timeout_ms);
    // Makes the window the target of later key events: input focus and the pointer on it,
    // since bare Xvfb has no window manager to do that. Re-applied before every key call.
    bool focus(Window window);
    // Presses and releases the key of a keysym with the modifiers held around it, plus the
    // modifiers that the keysym's level needs (Shift for "A", Control for Break).
    bool press_key(KeySym keysym, unsigned modifiers = kNoModifier);
    // Holds or releases a key, for tests of held modifiers.
    bool key_down(KeySym keysym);
    bool key_up(KeySym keysym);
    // Types ASCII text; "\n" is Return, "\t" Tab, "\b" BackSpace, "\x1b" Escape.
    bool type_text(std::string_view text);
    // Clicks a mouse button at a point of the window.
    bool click(Window window, int x, int y, unsigned button = Button1);

    // The window's pixels through XGetImage; empty when the window cannot be read.
    WindowCapture capture(Window window);
    // Asks the window to close as a window manager would: WM_PROTOCOLS / WM_DELETE_WINDOW.
    bool close_window(Window window);

  private:
    struct KeyStroke {
        KeyCode keycode = 0;
        unsigned needed_modifiers = 0;  // X modifier mask of the keysym's level
    };

    bool fail(const std::string& why);  // records why the session failed; false
    bool start_server();
    bool read_display_number(int fd);
    bool connect();
    void stop_server();
    void apply_focus();
    KeyStroke stroke_for(KeySym keysym);
    KeyCode bind_spare_keycode(KeySym keysym);
    void wait_for_mapping_notify();
    std::vector<KeyCode> modifier_keys(unsigned requested, unsigned x_mask);
    bool fake_key(KeyCode keycode, bool down);
    Window find_in_tree(Window parent, const std::string& name, pid_t owner_pid, int depth);
    // _NET_WM_PID, 0 when not set.
    pid_t window_pid(Window window);
    void place_on_screen(Window window);

    Display* display_ = nullptr;
    pid_t server_pid_ = -1;
    pid_t window_manager_pid_ = -1;
    int display_number_ = -1;
    std::string log_path_;
    std::string error_;
    pid_t program_pid_ = -1;
    int program_status_ = kNoProgram;
    bool program_signalled_ = false;
    Window target_ = 0;
    // Keysyms the key map lacked, each bound to a spare keycode of its own: rebinding one
    // keycode could change a key the program has not read yet.
    std::vector<std::pair<KeySym, KeyCode>> spare_keycodes_;
};

// Skips the current test when Xvfb is missing; CI installs it, so the skip is for laptops.
#define KELDORA_SKIP_WITHOUT_XVFB()                                          \
    do {                                                                     \
        if (!XSession::xvfb_available())                                     \
            GTEST_SKIP() << "Xvfb is not installed (apt-get install xvfb); " \
                            "end-to-end test skipped";                       \
    } while (0)
