// query_keyboard_state under a private Xvfb: lock toggles and held keys made with XTest.
#include <gtest/gtest.h>

#include <optional>
#include <thread>

#include "platform/platform.h"
#include "tests/support/scoped_display.h"
#include "tests/support/x_session.h"

namespace {

// Each query runs on a new thread, so it opens (and at the thread's end closes) its own
// connection to the current DISPLAY, as the refresh thread does.
std::optional<KeyboardState> query_on_new_thread() {
    // Stays empty when the query fails, so callers can tell a failure from a keyboard with nothing
    // pressed. The thread writes it by reference without a lock, which is sound because join ends
    // the thread before it is read.
    std::optional<KeyboardState> result;
    std::thread([&result] {
        KeyboardState state;
        if (query_keyboard_state(&state)) result = state;
    }).join();
    return result;
}

bool any_set(const KeyboardState& s) {
    return s.scroll_lock_on || s.caps_lock_on || s.num_lock_on || s.scroll_lock_held ||
           s.shift_left || s.shift_right || s.ctrl_left || s.ctrl_right || s.alt_left ||
           s.alt_right;
}

int held_count(const KeyboardState& s) {
    // Each bool adds 0 or 1. The three lock toggles are left out, so a lock that is on does not
    // disturb the count of keys that are down.
    return s.scroll_lock_held + s.shift_left + s.shift_right + s.ctrl_left + s.ctrl_right +
           s.alt_left + s.alt_right;
}

class KeyboardStateE2E : public ::testing::Test {
  protected:
    void SetUp() override {
        KELDORA_SKIP_WITHOUT_XVFB();
        // A fatal failure in SetUp keeps the test body from running, so the tests can rely on a
        // working session. Each test gets its own fixture and thus its own session, and a lock
        // left on by one does not reach the next.
        ASSERT_TRUE(session.ok()) << session.error();
        display.emplace(session.display_name());
    }

    XSession session;
    // Optional because the display name is known only once the session is up. Declared after the
    // session, it is destroyed before it, so DISPLAY stops naming the server before the session
    // object goes away.
    std::optional<ScopedDisplay> display;
};

TEST_F(KeyboardStateE2E, LockKeysToggleOnAndOff) {
    struct Case {
        const char* name;
        KeySym key;
        // A pointer to member names the field a row is about, so one loop can check a different
        // bool for each key.
        bool KeyboardState::*toggle;
    };
    const Case cases[] = {
        {"Caps Lock", XK_Caps_Lock, &KeyboardState::caps_lock_on},
        {"Num Lock", XK_Num_Lock, &KeyboardState::num_lock_on},
    };
    const auto fresh = query_on_new_thread();
    ASSERT_TRUE(fresh.has_value());
    EXPECT_FALSE(any_set(*fresh)) << "a new server starts with no lock on and no key down";
    for (const Case& c : cases) {
        ASSERT_TRUE(session.press_key(c.key)) << c.name;
        const auto on = query_on_new_thread();
        ASSERT_TRUE(on.has_value()) << c.name;
        EXPECT_TRUE((*on).*c.toggle) << c.name << " pressed once";
        // The second press shows that the key toggles, and it also leaves this lock off again
        // before the next row.
        ASSERT_TRUE(session.press_key(c.key)) << c.name;
        EXPECT_FALSE((*query_on_new_thread()).*c.toggle) << c.name << " pressed twice";
    }
}

// The usual X key map binds Scroll Lock to no modifier, so the key toggles nothing and only
// its light (as "xset led named" sets it) says whether Scroll Lock is on.
TEST_F(KeyboardStateE2E, ScrollLockFollowsItsLight) {
    Display* x = session.display();
    const Atom light = XInternAtom(x, "Scroll Lock", False);
    // The first True asks for the light's state to change and the second is the new state. False
    // and the null map mean that no indicator is created or redefined.
    ASSERT_TRUE(XkbSetNamedIndicator(x, light, True, True, False, nullptr));
    // The query uses another connection, and the server does not order requests between
    // connections. Waiting here until the server has handled this one keeps the query from reading
    // the old light.
    XSync(x, False);
    EXPECT_TRUE(query_on_new_thread()->scroll_lock_on);
    ASSERT_TRUE(XkbSetNamedIndicator(x, light, True, False, False, nullptr));
    XSync(x, False);
    EXPECT_FALSE(query_on_new_thread()->scroll_lock_on);
}

TEST_F(KeyboardStateE2E, HeldKeysAreReportedWhileDown) {
    struct Case {
        const char* name;
        KeySym key;
        bool KeyboardState::*held;
    };
    const Case cases[] = {
        {"left Shift", XK_Shift_L, &KeyboardState::shift_left},
        {"right Shift", XK_Shift_R, &KeyboardState::shift_right},
        {"left Ctrl", XK_Control_L, &KeyboardState::ctrl_left},
        {"right Ctrl", XK_Control_R, &KeyboardState::ctrl_right},
        {"left Alt", XK_Alt_L, &KeyboardState::alt_left},
        {"right Alt", XK_Alt_R, &KeyboardState::alt_right},
        {"Scroll Lock", XK_Scroll_Lock, &KeyboardState::scroll_lock_held},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(session.key_down(c.key)) << c.name;
        const auto down = query_on_new_thread();
        ASSERT_TRUE(down.has_value()) << c.name;
        EXPECT_TRUE((*down).*c.held) << c.name;
        // The count of one is what shows that left and right are told apart: a query that set both
        // Shift fields for either key would pass the check above. It also relies on each key being
        // released before the next row.
        EXPECT_EQ(held_count(*down), 1) << c.name << " and no other key";
        ASSERT_TRUE(session.key_up(c.key)) << c.name;
        EXPECT_FALSE((*query_on_new_thread()).*c.held) << c.name << " released";
    }
}

TEST_F(KeyboardStateE2E, OneConnectionServesRepeatedQueries) {
    // Both queries run on the same thread here, unlike in the helper, so the second must see the
    // key press made in between and not repeat the first answer. The assertions return from the
    // lambda only, not from the test.
    std::thread([this] {
        KeyboardState state;
        ASSERT_TRUE(query_keyboard_state(&state));
        EXPECT_FALSE(state.caps_lock_on);
        session.press_key(XK_Caps_Lock);
        ASSERT_TRUE(query_keyboard_state(&state));
        EXPECT_TRUE(state.caps_lock_on);
    }).join();
}

TEST(KeyboardStateWithoutDisplay, ReportsFailure) {
    ScopedDisplay none("");
    // A new thread has no connection yet, so the first query has to try to open one. The second
    // must fail as well: a failed attempt must not be taken for an open connection.
    std::thread([] {
        KeyboardState state;
        EXPECT_FALSE(query_keyboard_state(&state));
        EXPECT_FALSE(query_keyboard_state(&state)) << "and does not retry";
    }).join();
}

}  // namespace
