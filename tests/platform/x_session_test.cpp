// The end-to-end harness itself: the events its keys, clicks and close requests make, and what
// it reads back, seen by a window of this test on the harness's server.
#include "tests/support/x_session.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <optional>

namespace {

// Checks the XSession harness by letting it drive a real window and looking at what arrives there.
// TargetWindow opens its own connection to the harness's server, so input made by the session
// travels through the server as it would to a separate program. The fixture starts the session,
// creates the window, finds it by title and focuses it, in that order, since keys reach only a
// focused window. The tests then compare the events, captured pixels and exit codes with what was
// asked for.
constexpr int kEventTimeoutMs = 2000;

// A plain window on its own connection, as a program under test would have.
class TargetWindow {
  public:
    // On failure display_ stays null and no window exists. The fixture checks display() for this
    // before it uses anything else.
    explicit TargetWindow(const std::string& display_name) {
        display_ = XOpenDisplay(display_name.c_str());
        if (!display_) return;
        const int screen = DefaultScreen(display_);
        window_ = XCreateSimpleWindow(display_, RootWindow(display_, screen), -10, -10, 200, 100, 0,
                                      0, 0x123456);
        XSelectInput(display_, window_, KeyPressMask | ButtonPressMask | StructureNotifyMask);
        XStoreName(display_, window_, "Harness target");
        XSetWMProtocols(display_, window_, &wm_delete_window(), 1);
        XMapWindow(display_, window_);
        // Waits until the server has handled the requests above, so that the session, on another
        // connection, can find the window.
        XSync(display_, False);
    }
    ~TargetWindow() {
        if (display_) XCloseDisplay(display_);
    }

    // The next event of a type, or none within the timeout.
    std::optional<XEvent> next(int type) {
        // Events of other types are taken off the queue and lost, so a test must ask for events in
        // the order they arrive.
        for (;;) {
            while (XPending(display_)) {
                XEvent event;
                XNextEvent(display_, &event);
                // As every X client must (freeglut does): a binding the harness adds for a
                // key missing from the map is read from the server before its key arrives.
                if (event.type == MappingNotify) XRefreshKeyboardMapping(&event.xmapping);
                if (event.type == type) return event;
            }
            // Polled only once XPending finds nothing, because Xlib may already hold events that
            // the socket no longer shows. The timeout starts afresh after each wake, so unrelated
            // events can stretch the whole wait beyond 2000 ms.
            pollfd readable{ConnectionNumber(display_), POLLIN, 0};
            if (poll(&readable, 1, kEventTimeoutMs) <= 0) return std::nullopt;
        }
    }

    // Returns a reference because XSetWMProtocols needs the address of an atom. Interning the same
    // name again gives the same atom.
    Atom& wm_delete_window() {
        delete_atom_ = XInternAtom(display_, "WM_DELETE_WINDOW", False);
        return delete_atom_;
    }
    Display* display() const { return display_; }
    Window window() const { return window_; }

  private:
    Display* display_ = nullptr;
    Window window_ = 0;
    Atom delete_atom_ = 0;
};

class XSessionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        KELDORA_SKIP_WITHOUT_XVFB();
        ASSERT_TRUE(session.ok()) << session.error();
        target.emplace(session.display_name());
        ASSERT_NE(target->display(), nullptr);
        window = session.find_window("Harness target", kEventTimeoutMs);
        ASSERT_EQ(window, target->window());
        ASSERT_TRUE(session.focus(window));
    }

    XSession session;
    // Declared after the session, so it is destroyed first and closes its connection while the
    // session still exists.
    std::optional<TargetWindow> target;
    Window window = 0;
};

TEST_F(XSessionTest, KeysArriveWithTheModifiersTheyNeed) {
    struct Case {
        const char* name;
        KeySym key;
        unsigned modifiers;
        KeySym seen;          // as the target's XLookupString reads the press
        unsigned held_state;  // modifier bits of the press
    };
    // The modifiers column is what the test asks for, held_state what the target must see. XK_A is
    // sent with no modifier yet arrives with ShiftMask, so press_key has to add the Shift itself;
    // Break likewise arrives with ControlMask.
    const Case cases[] = {
        {"letter", XK_a, kNoModifier, XK_a, 0},
        {"capital needs Shift", XK_A, kNoModifier, XK_A, ShiftMask},
        {"symbol needs Shift", XK_exclam, kNoModifier, XK_exclam, ShiftMask},
        {"Ctrl+C", XK_c, kControl, XK_c, ControlMask},
        {"Alt+F4", XK_F4, kAlt, XK_F4, Mod1Mask},
        {"Shift+F1", XK_F1, kShift, XK_F1, ShiftMask},
        {"Pause", XK_Pause, kNoModifier, XK_Pause, 0},
        {"Break is Ctrl+Pause", XK_Break, kNoModifier, XK_Break, ControlMask},
        {"Enter", XK_Return, kNoModifier, XK_Return, 0},
        {"key missing from the key map", XK_eacute, kNoModifier, XK_eacute, 0},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(session.press_key(c.key, c.modifiers)) << c.name;
        auto press = target->next(KeyPress);
        // Modifier presses come first; the key is the press with a non-modifier keysym.
        while (press && IsModifierKey(XLookupKeysym(&press->xkey, 0)))
            press = target->next(KeyPress);
        ASSERT_TRUE(press.has_value()) << c.name;
        KeySym seen = NoSymbol;
        char text[8];
        // Unlike the lookup at index 0 above, this one applies the modifier state, so Shift with
        // the 'a' key reads as XK_A.
        XLookupString(&press->xkey, text, sizeof text, &seen, nullptr);
        EXPECT_EQ(seen, c.seen) << c.name;
        // The mask leaves out Num Lock, Caps Lock and mouse button bits, which do not matter here.
        EXPECT_EQ(press->xkey.state & (ShiftMask | ControlMask | Mod1Mask), c.held_state) << c.name;
    }
}

TEST_F(XSessionTest, TypesTextAsKeyPresses) {
    ASSERT_TRUE(session.type_text("Hi 7\n"));
    std::string typed;
    for (int i = 0; i < 5; ++i) {
        auto press = target->next(KeyPress);
        while (press && IsModifierKey(XLookupKeysym(&press->xkey, 0)))
            press = target->next(KeyPress);
        ASSERT_TRUE(press.has_value()) << "after " << typed;
        char text[8] = {};
        XLookupString(&press->xkey, text, sizeof text, nullptr, nullptr);
        typed += text[0];
    }
    // The newline is sent as the Return key, which XLookupString reads as a carriage return.
    EXPECT_EQ(typed, "Hi 7\r");
    EXPECT_FALSE(session.type_text("\x01")) << "control characters have no key";
}

TEST_F(XSessionTest, ClicksCapturesAndCloseRequests) {
    ASSERT_TRUE(session.click(window, 30, 40, Button3));
    const auto click = target->next(ButtonPress);
    ASSERT_TRUE(click.has_value());
    EXPECT_EQ(click->xbutton.button, static_cast<unsigned>(Button3));
    EXPECT_EQ(click->xbutton.x, 30);
    EXPECT_EQ(click->xbutton.y, 40);

    const WindowCapture picture = session.capture(window);
    ASSERT_EQ(picture.width, 200) << "moved onto the screen by find_window, so readable";
    ASSERT_EQ(picture.height, 100);
    // The window's background 0x123456 comes back with the top byte set to 0xFF. The opposite
    // corners show that the capture covers the whole window.
    EXPECT_EQ(picture.at(0, 0), 0xFF123456u);
    EXPECT_EQ(picture.at(199, 99), 0xFF123456u);

    ASSERT_TRUE(session.close_window(window));
    const auto request = target->next(ClientMessage);
    ASSERT_TRUE(request.has_value());
    // A close request carries the protocol atom in its first data item.
    EXPECT_EQ(static_cast<Atom>(request->xclient.data.l[0]), target->wm_delete_window());
}

TEST_F(XSessionTest, ProgramsGetTheDisplayAndReportTheirExit) {
    // The shell exits with 7 only if DISPLAY names the session's server; otherwise the failed test
    // makes it exit with 1.
    ASSERT_TRUE(session.launch(
        "/bin/sh", {"-c", "test \"$DISPLAY\" = \"" + session.display_name() + "\" && exit 7"}));
    EXPECT_EQ(session.wait_exit(kEventTimeoutMs), 7);
    ASSERT_TRUE(session.launch("/bin/sleep", {"10"}));
    EXPECT_EQ(session.wait_exit(50), XSession::kTimedOut);
    session.kill_program();
    // A zero timeout leaves no time to wait, so the exit must be known once kill_program returns.
    // A program ended by signal 9 is reported as 137.
    EXPECT_EQ(session.wait_exit(0), 128 + 9) << "SIGKILL";
    EXPECT_EQ(session.find_window("No such window", 20), 0u);
}

}  // namespace
