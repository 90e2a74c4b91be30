// The native message box under a private Xvfb: found by caption, read back, answered with
// real key presses, mouse clicks and the window manager's close request.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "platform/platform.h"
#include "platform/x11/message_box_x11_layout.h"
#include "tests/support/scoped_display.h"
#include "tests/support/x_session.h"

namespace {

const std::string kDemo = KELDORA_BINARY_DIR "/tests/message_box_demo";
constexpr int kTimeoutMs = 5000;

// The demo's exit codes: 10 plus the answer.
constexpr int kExitOk = 10, kExitYes = 11, kExitNo = 12;
// Expected of a dismissal that does not answer: the box stays until Y answers it.
constexpr int kStaysOpen = -1;

enum class Action { Key, Click, Close };

class MessageBoxE2E : public ::testing::Test {
  protected:
    void SetUp() override {
        KELDORA_SKIP_WITHOUT_XVFB();
        ASSERT_TRUE(session.ok()) << session.error();
    }

    // Starts the demo and returns its box once it is shown and has taken the keyboard; the
    // box is found by its WM_NAME, which is the caption unless told otherwise.
    Window show_box(const std::vector<std::string>& args, const std::string& wm_name = {}) {
        if (!session.launch(kDemo, args)) return 0;
        const Window box = session.find_window(wm_name.empty() ? args[2] : wm_name, kTimeoutMs);
        if (box && !session.wait_for_focus(box, kTimeoutMs)) return 0;
        return box;
    }

    int finish() {
        const int code = session.wait_exit(kTimeoutMs);
        session.kill_program();
        return code;
    }

    // A point inside button index of count buttons: all of them are kButtonMinWidthPx wide
    // here (their labels are narrower), centred side by side along the bottom.
    void click_button(Window box, int index, int count) {
        const WindowSize size = session.window_size(box);
        const int row_width = count * kButtonMinWidthPx + (count - 1) * kButtonGapPx;
        const int x = (size.width - row_width) / 2 + index * (kButtonMinWidthPx + kButtonGapPx) +
                      kButtonMinWidthPx / 2;
        session.click(box, x, size.height - kBoxPaddingPx - 8);
    }

    XSession session;
};

TEST_F(MessageBoxE2E, AnswersKeysClicksAndTheCloseRequest) {
    struct Case {
        const char* name;
        const char* buttons;
        Action action;
        KeySym key;  // Action::Key
        int button;  // Action::Click: index from the left
        int expected_exit;
    };
    const Case cases[] = {
        {"Y answers Yes", "yesno", Action::Key, XK_y, 0, kExitYes},
        {"N answers No", "yesno", Action::Key, XK_n, 0, kExitNo},
        {"Enter is Yes", "yesno", Action::Key, XK_Return, 0, kExitYes},
        {"Escape leaves Yes/No open", "yesno", Action::Key, XK_Escape, 0, kStaysOpen},
        {"click on Yes", "yesno", Action::Click, 0, 0, kExitYes},
        {"click on No", "yesno", Action::Click, 0, 1, kExitNo},
        {"close button leaves Yes/No open", "yesno", Action::Close, 0, 0, kStaysOpen},
        {"Enter is OK", "ok", Action::Key, XK_Return, 0, kExitOk},
        {"Escape is OK", "ok", Action::Key, XK_Escape, 0, kExitOk},
        {"click on OK", "ok", Action::Click, 0, 0, kExitOk},
        {"close button is OK", "ok", Action::Close, 0, 0, kExitOk},
    };
    const std::string text = "Line: 40 (in main module)\nSubscript out of range\nContinue?";
    for (const Case& c : cases) {
        const Window box = show_box({c.buttons, "system", c.name, text});
        ASSERT_NE(box, 0u) << c.name;
        EXPECT_EQ(session.window_property_text(box, "_KELDORA_MESSAGE_TEXT"), text) << c.name;
        if (c.action == Action::Key) session.press_key(c.key);
        if (c.action == Action::Click)
            click_button(box, c.button, c.buttons == std::string("ok") ? 1 : 2);
        if (c.action == Action::Close) session.close_window(box);
        if (c.expected_exit == kStaysOpen) {
            EXPECT_EQ(session.wait_exit(300), XSession::kTimedOut) << c.name;
            EXPECT_EQ(session.find_window(c.name, 0), box) << c.name;
            session.press_key(XK_y);
            EXPECT_EQ(finish(), kExitYes) << c.name;
            continue;
        }
        EXPECT_EQ(finish(), c.expected_exit) << c.name;
    }
}

TEST_F(MessageBoxE2E, KeysThatAreNotAnswersAndStrayClicksAreIgnored) {
    const Window box = show_box({"ok", "application", "Alert", "Y and N do not answer an OK box"});
    ASSERT_NE(box, 0u);
    session.press_key(XK_y);
    session.press_key(XK_n);
    session.press_key(XK_space);
    session.click(box, 2, 2);
    EXPECT_EQ(session.wait_exit(300), XSession::kTimedOut);
    session.press_key(XK_KP_Enter);
    EXPECT_EQ(finish(), kExitOk);
}

TEST_F(MessageBoxE2E, AnnouncesItselfAsAModalDialogOfItsOwner) {
    const std::string caption = "Unhandled Error #9 \xE2\x80\x94 Keldora";  // an em dash
    const std::string text = "Ein Fehler ist aufgetreten: \xC3\xBC" + std::string(300, 'x');
    // WM_NAME is Latin-1, so the caption there has "?" for the dash.
    const Window found =
        show_box({"yesno", "system", caption, text, "owner"}, "Unhandled Error #9 ? Keldora");
    ASSERT_NE(found, 0u);
    const Window owner = session.find_window("Message box owner", kTimeoutMs);
    ASSERT_NE(owner, 0u);

    EXPECT_EQ(session.window_property_text(found, "_NET_WM_NAME"), caption);
    EXPECT_EQ(session.window_property_text(found, "_KELDORA_MESSAGE_TEXT"), text);
    EXPECT_EQ(session.transient_for(found), owner);
    EXPECT_EQ(session.window_property_atoms(found, "_NET_WM_WINDOW_TYPE"),
              std::vector<std::string>{"_NET_WM_WINDOW_TYPE_DIALOG"});
    EXPECT_EQ(session.window_property_atoms(found, "_NET_WM_STATE"),
              (std::vector<std::string>{"_NET_WM_STATE_ABOVE", "_NET_WM_STATE_MODAL"}));
    const WindowSize size = session.window_size(found);
    EXPECT_GT(size.width, 300);
    EXPECT_LE(size.width, 1280) << "long lines wrap";
    EXPECT_GT(size.height, 100) << "the wrapped lines";
    session.focus(found);
    session.press_key(XK_Y, kShift);
    EXPECT_EQ(finish(), kExitYes);
}

// Windows in stacking order, bottom first.
std::vector<Window> stacking_order(Display* display) {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count);
    std::vector<Window> order(children, children + count);
    if (children) XFree(children);
    return order;
}

bool above(const std::vector<Window>& order, Window upper, Window lower) {
    const auto u = std::find(order.begin(), order.end(), upper);
    const auto l = std::find(order.begin(), order.end(), lower);
    return u != order.end() && l != order.end() && u > l;
}

TEST_F(MessageBoxE2E, SystemModalBoxRisesAboveAWindowRaisedOverIt) {
    const Window box = show_box({"yesno", "system", "Critical Error", "Stays on top", "owner"});
    ASSERT_NE(box, 0u);
    const Window owner = session.find_window("Message box owner", kTimeoutMs);
    ASSERT_NE(owner, 0u);
    // Without a window manager nothing stops a test from putting the owner over the box.
    XMoveResizeWindow(session.display(), owner, 0, 0, 1280, 1024);
    XRaiseWindow(session.display(), owner);
    XSync(session.display(), False);
    bool on_top = false;
    for (int i = 0; i < 200 && !on_top; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        on_top = above(stacking_order(session.display()), box, owner);
    }
    EXPECT_TRUE(on_top);
    session.focus(box);
    session.press_key(XK_n);
    EXPECT_EQ(finish(), kExitNo);
}

TEST(MessageBoxWithoutDisplay, ReportsFailure) {
    ScopedDisplay none("");
    EXPECT_EQ(
        native_message_box("text", "caption", MessageBoxButtons::YesNo, MessageBoxModality::System),
        MessageBoxAnswer::Failed);
}

}  // namespace
