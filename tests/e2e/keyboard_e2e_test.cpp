// The keyboard as X delivers it, end to end: real XTest key events into the real window under
// a window manager, read back from the window's pixels. Modifiers released where the window
// cannot see them, the keypad's own codes, Ctrl+Tab and Ctrl+Backspace, characters beyond
// ASCII.
#include <X11/keysym.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include "tests/e2e/screen_driver.h"

// After the test headers: X.h defines None, which gtest also uses as a name.
#include <X11/XKBlib.h>

namespace {

const std::string kKeyDemo = KELDORA_BINARY_DIR "/tests/key_demo";

// Rows 1-3 of the key demonstration program.
struct DemoRows {
    std::set<int> held;
    int presses = -1, code = 0, keypad = 0;
    int keys = -1, character = 0, scan = 0;
};

DemoRows read_rows(const DecodedScreen& screen) {
    DemoRows rows;
    std::istringstream held(screen.trimmed_row(1)), event(screen.trimmed_row(2)),
        key(screen.trimmed_row(3));
    std::string word;
    held >> word;
    for (int code = 0; held >> code;) rows.held.insert(code);
    event >> word >> rows.presses >> rows.code >> rows.keypad;
    key >> word >> rows.keys >> rows.character >> rows.scan;
    return rows;
}

bool shows_rows(const DecodedScreen& screen) {
    return screen.trimmed_row(1).starts_with("Held") &&
           screen.trimmed_row(2).starts_with("Event") && screen.trimmed_row(3).starts_with("Key");
}

class KeyboardE2E : public ::testing::Test {
  protected:
    void SetUp() override {
        KELDORA_E2E_SETUP(driver);
        if (!XSession::window_manager_available()) GTEST_SKIP() << "openbox is not installed";
        ASSERT_TRUE(driver.session.start_window_manager()) << driver.session.error();
    }

    void start_key_demo() {
        ASSERT_TRUE(driver.start(kKeyDemo));
        ASSERT_TRUE(driver.wait_for(shows_rows, &screen)) << screen.text();
        ASSERT_TRUE(driver.session.focus(driver.window));
        ASSERT_TRUE(driver.session.wait_for_focus(driver.window, ScreenDriver::kTimeoutMs));
    }

    DemoRows rows_now() {
        driver.wait_for(shows_rows, &screen);
        return read_rows(screen);
    }

    // Waits until the demo has seen one more key press than `before` and shows it.
    DemoRows next_press(const DemoRows& before) {
        driver.wait_for(
            [&](const DecodedScreen& s) {
                return shows_rows(s) && read_rows(s).presses > before.presses;
            },
            &screen);
        return read_rows(screen);
    }

    bool held_becomes(const std::set<int>& codes) {
        return driver.wait_for(
            [&](const DecodedScreen& s) { return shows_rows(s) && read_rows(s).held == codes; },
            &screen);
    }

    // A plain window of another program, to take the focus away.
    Window open_other_window() {
        Display* x = driver.session.display();
        const Window other =
            XCreateSimpleWindow(x, DefaultRootWindow(x), 700, 0, 300, 200, 0, 0, 0);
        XStoreName(x, other, "Other");
        XMapWindow(x, other);
        XSync(x, False);
        return driver.session.find_window("Other", ScreenDriver::kTimeoutMs);
    }

    ScreenDriver driver;
    DecodedScreen screen;
};

// The three ways a modifier goes up where freeglut never reports it. After each, digits and
// Enter must reach INPUT as digits and end the line: a stuck Alt would make them Alt codes (and
// Enter a switch to full screen), a stuck Ctrl control codes.
TEST_F(KeyboardE2E, ModifiersReleasedUnseenDoNotStayHeld) {
    XSession& x = driver.session;
    Window other = 0;  // opened once the first program runs
    struct Case {
        const char* name;
        std::function<void()> gesture;
    };
    const Case cases[] = {
        {"Alt, Shift, Alt up, Shift up",
         [&] {
             x.focus(driver.window);
             x.key_down(XK_Alt_L);
             x.key_down(XK_Shift_L);
             x.key_up(XK_Alt_L);
             x.key_up(XK_Shift_L);
         }},
        {"Alt+Tab away and back",
         [&] {
             // Each key goes to the window focused last: ours, then the other one.
             for (const Window from : {driver.window, other}) {
                 x.focus(from);
                 x.key_down(XK_Alt_L);
                 x.press_key(XK_Tab);
                 // openbox takes the keyboard for its window cycle after the Tab; an Alt
                 // released before that would leave it cycling.
                 std::this_thread::sleep_for(std::chrono::milliseconds(300));
                 x.key_up(XK_Alt_L);
                 EXPECT_TRUE(x.wait_for_focus(from == other ? driver.window : other, 3000));
             }
         }},
        {"Ctrl held while the focus leaves",
         [&] {
             x.focus(driver.window);
             x.key_down(XK_Control_L);
             x.focus(other);
             x.key_up(XK_Control_L);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        x.kill_program();
        ASSERT_TRUE(driver.start(kInputDemo, {"input"}));
        ASSERT_TRUE(driver.wait_for_text("Text? ", &screen));
        if (!other) other = open_other_window();
        ASSERT_NE(other, 0u);
        c.gesture();
        ASSERT_TRUE(driver.type("12\n"));
        EXPECT_TRUE(driver.wait_for(
            [](const DecodedScreen& s) { return s.trimmed_row(2) == "[12]"; }, &screen))
            << screen.text();
        const WindowSize size = x.window_size(driver.window);
        EXPECT_EQ(size.width, 640);
        EXPECT_EQ(size.height, 400);
        EXPECT_EQ(x.wait_exit(0), XSession::kTimedOut) << "the program still runs";
    }
}

// Every keypad key with Num Lock off and on: the key event's code and keypad flag, and the
// BIOS key (character, scan code) that INKEY$ reads.
TEST_F(KeyboardE2E, KeypadKeysGiveTheirOwnCodes) {
    struct Case {
        KeySym key;
        int off_event, off_char, off_scan;  // Num Lock off
        int on_event, on_char;              // Num Lock on (same scan code)
    };
    const Case cases[] = {
        {XK_KP_Insert, 0x5200, 0, 82, '0', '0'},  {XK_KP_End, 0x4F00, 0, 79, '1', '1'},
        {XK_KP_Down, 0x5000, 0, 80, '2', '2'},    {XK_KP_Next, 0x5100, 0, 81, '3', '3'},
        {XK_KP_Left, 0x4B00, 0, 75, '4', '4'},    {XK_KP_Begin, 0x4C00, 0, 76, '5', '5'},
        {XK_KP_Right, 0x4D00, 0, 77, '6', '6'},   {XK_KP_Home, 0x4700, 0, 71, '7', '7'},
        {XK_KP_Up, 0x4800, 0, 72, '8', '8'},      {XK_KP_Prior, 0x4900, 0, 73, '9', '9'},
        {XK_KP_Delete, 0x5300, 0, 83, '.', '.'},  {XK_KP_Divide, '/', '/', 53, '/', '/'},
        {XK_KP_Multiply, '*', '*', 55, '*', '*'}, {XK_KP_Subtract, '-', '-', 74, '-', '-'},
        {XK_KP_Add, '+', '+', 78, '+', '+'},      {XK_KP_Enter, 13, 13, 28, 13, 13},
    };
    ASSERT_NO_FATAL_FAILURE(start_key_demo());
    XSession& x = driver.session;
    for (bool num_lock : {false, true}) {
        if (num_lock) {
            ASSERT_TRUE(x.press_key(XK_Num_Lock));
            ASSERT_TRUE(held_becomes({100300})) << screen.text();
        }
        for (const Case& c : cases) {
            const std::string name =
                std::string(XKeysymToString(c.key)) + (num_lock ? " Num Lock on" : " Num Lock off");
            const DemoRows before = rows_now();
            ASSERT_TRUE(x.press_key(c.key)) << name;
            const DemoRows after = next_press(before);
            EXPECT_EQ(after.presses, before.presses + 1) << name;
            EXPECT_EQ(after.code, num_lock ? c.on_event : c.off_event) << name;
            EXPECT_EQ(after.keypad, 1) << name;
            EXPECT_EQ(after.keys, before.keys + 1) << name;
            EXPECT_EQ(after.character, num_lock ? c.on_char : c.off_char) << name;
            const bool extended = (num_lock ? c.on_char : c.off_char) == 0;
            EXPECT_EQ(after.scan, extended ? c.off_scan : 0) << name;
        }
    }
    // Shift with Num Lock on gives the key's Num-Lock-off value.
    const DemoRows before = rows_now();
    ASSERT_TRUE(x.press_key(XK_KP_End, kShift));
    const DemoRows after = next_press(before);
    EXPECT_EQ(after.code, '1');
    EXPECT_EQ(after.character, 0);
    EXPECT_EQ(after.scan, 79);
}

// Characters beyond ASCII arrive as their code page 437 byte, as a terminal's keys do;
// characters the code page lacks ring the bell: they arrive as character 7.
TEST_F(KeyboardE2E, CharactersArriveAsTheirCodePageByteOrAsTheBell) {
    struct Case {
        KeySym key;
        int character;
    };
    const Case cases[] = {
        {XK_eacute, 130},  {XK_udiaeresis, 129},  {XK_ssharp, 225}, {XK_sterling, 156},
        {XK_EuroSign, 7},  {XK_Cyrillic_ya, 7},   {XK_a, 'a'},
    };
    ASSERT_NO_FATAL_FAILURE(start_key_demo());
    for (const Case& c : cases) {
        const DemoRows before = rows_now();
        ASSERT_TRUE(driver.session.press_key(c.key)) << XKeysymToString(c.key);
        const DemoRows after = next_press(before);
        EXPECT_EQ(after.code, c.character) << XKeysymToString(c.key);
        EXPECT_EQ(after.keypad, 0) << XKeysymToString(c.key);
        EXPECT_EQ(after.keys, before.keys + 1) << XKeysymToString(c.key);
        EXPECT_EQ(after.character, c.character) << XKeysymToString(c.key);
    }
}

// Ctrl+Tab is the extended key 0x9400, which INPUT ignores; Ctrl+Backspace is character 127,
// which a number refuses and a string takes. The euro, with no single-byte form, rings INPUT's
// bell and adds nothing; é, ü, ß and £ are stored as their code page bytes and shown as the
// glyphs typed.
TEST_F(KeyboardE2E, CtrlTabAndCtrlBackspaceInInput) {
    ASSERT_TRUE(driver.start(kInputDemo, {"input"}));
    ASSERT_TRUE(driver.wait_for_text("Text? ", &screen));
    XSession& x = driver.session;
    ASSERT_TRUE(driver.type("ab"));
    ASSERT_TRUE(x.press_key(XK_Tab, kControl));
    ASSERT_TRUE(x.press_key(XK_BackSpace, kControl));
    ASSERT_TRUE(x.press_key(XK_EuroSign));
    ASSERT_TRUE(driver.type("c"));
    for (KeySym key : {XK_eacute, XK_udiaeresis, XK_ssharp, XK_sterling}) {
        ASSERT_TRUE(x.press_key(key));
    }
    ASSERT_TRUE(driver.type("\n"));
    EXPECT_TRUE(driver.wait_for(
        [](const DecodedScreen& s) {
            return s.trimmed_row(2) ==
                   "[ab\x7F"
                   "c\x82\x81\xE1\x9C]";
        },
        &screen))
        << screen.text();
    ASSERT_TRUE(driver.wait_for_text("Number? ", &screen));
    ASSERT_TRUE(driver.type("12"));
    ASSERT_TRUE(x.press_key(XK_Tab, kControl));
    ASSERT_TRUE(x.press_key(XK_BackSpace, kControl));
    ASSERT_TRUE(driver.type("3\n"));
    EXPECT_TRUE(driver.wait_for([](const DecodedScreen& s) { return s.trimmed_row(4) == "= 123"; },
                                &screen))
        << screen.text();
}

// The held codes the demo should show: the Shift, Ctrl and Alt keys really down, and the lock
// states really on, as the X server knows them.
std::set<int> really_held(Display* x) {
    const struct {
        KeySym key;
        int code;
    } modifiers[] = {{XK_Shift_L, 100304},   {XK_Shift_R, 100303}, {XK_Control_L, 100306},
                     {XK_Control_R, 100305}, {XK_Alt_L, 100308},   {XK_Alt_R, 100307}};
    char keys[32] = {};
    XQueryKeymap(x, keys);
    std::set<int> held;
    for (const auto& m : modifiers) {
        const KeyCode k = XKeysymToKeycode(x, m.key);
        if (k && ((keys[k / 8] >> (k % 8)) & 1)) held.insert(m.code);
    }
    XkbStateRec state;
    XkbGetState(x, XkbUseCoreKbd, &state);
    if (state.locked_mods & LockMask) held.insert(100301);
    if (state.locked_mods & XkbKeysymToModifiers(x, XK_Num_Lock)) held.insert(100300);
    return held;
}

// Random presses and releases of the six modifiers, focus moves to another window and back,
// and the lock keys: when the storm ends with the window focused, the held keys are the keys
// really down. Num Lock is left alone while a Ctrl key is down, where it would be Pause.
TEST_F(KeyboardE2E, KeyStormAcrossFocusChangesLeavesTheRealKeysHeld) {
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    ASSERT_NO_FATAL_FAILURE(start_key_demo());
    const Window other = open_other_window();
    ASSERT_NE(other, 0u);
    XSession& x = driver.session;
    const KeySym modifiers[] = {XK_Shift_L,   XK_Shift_R, XK_Control_L,
                                XK_Control_R, XK_Alt_L,   XK_Alt_R};
    bool down[6] = {};
    for (int storm = 1; storm <= 3; ++storm) {
        SCOPED_TRACE("storm " + std::to_string(storm));
        x.focus(driver.window);
        for (int step = 0; step < 150; ++step) {
            const int action = static_cast<int>(random() % 20);
            if (action < 12) {
                const size_t m = random() % 6;
                down[m] = !down[m];
                ASSERT_TRUE(down[m] ? x.key_down(modifiers[m]) : x.key_up(modifiers[m]));
            } else if (action < 16) {
                x.focus(random() % 2 ? other : driver.window);
            } else if (action < 18) {
                x.press_key(XK_Caps_Lock);
            } else if (action < 19 && !down[2] && !down[3]) {
                x.press_key(XK_Num_Lock);
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(random() % 40));
            }
        }
        x.focus(driver.window);
        // A key that ends a Pause, should a Num Lock toggle have met a Ctrl the window still
        // held while it was away; after the refresh thread's lock sync has seen the last one.
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        x.press_key(XK_a);
        const std::set<int> expected = really_held(x.display());
        EXPECT_TRUE(held_becomes(expected)) << screen.text();
    }
}

// Caps Lock turned on and off by another client (another keyboard, a lock-key applet) reaches
// no key handler of the window; the lock-key watch must wake the refresh thread, which brings
// the shift byte in line. The page shows nothing that blinks and does not change, so without
// that wake the refresh thread would sleep for seconds.
TEST(LockKeyWatchE2E, CapsLockSetElsewhereReachesAnIdleProgramAtOnce) {
    ScreenDriver driver;
    KELDORA_E2E_SETUP(driver);
    ASSERT_TRUE(driver.start(KELDORA_BINARY_DIR "/tests/busy_demo", {"locks"}));
    ASSERT_TRUE(driver.wait_for_text("Caps Lock off"));
    Display* display = driver.session.display();
    int opcode = 0, event = 0, error = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
    ASSERT_TRUE(XkbQueryExtension(display, &opcode, &event, &error, &major, &minor));
    for (const bool on : {true, false, true, false}) {
        // Long enough for the refresh thread to fall into its idle sleep.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ASSERT_TRUE(XkbLockModifiers(display, XkbUseCoreKbd, LockMask, on ? LockMask : 0));
        XSync(display, False);
        const auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(driver.wait_for_text(on ? "Caps Lock on" : "Caps Lock off"));
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_LT(took, scaled(std::chrono::milliseconds(1000))) << (on ? "on" : "off");
        std::printf("[ figure ] Caps Lock %s shown after %lld ms\n", on ? "on" : "off",
                    static_cast<long long>(
                        std::chrono::duration_cast<std::chrono::milliseconds>(took).count()));
    }
}

}  // namespace
