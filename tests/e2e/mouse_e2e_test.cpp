// The mouse end to end: XTest moves the pointer, clicks and turns the wheel over the window of a
// program that shows what it reads; the test reads the window's pixels. Raw movement reaches the
// program while the pointer stands at the edge of the screen.
#include "tests/e2e/screen_driver.h"

#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>

#include <cstdio>

namespace {

const std::string kMouseDemo = KELDORA_BINARY_DIR "/tests/mouse_demo";

// Pointer and buttons through XTest on the session's own connection.
class Pointer {
  public:
    explicit Pointer(ScreenDriver& driver) : driver_(driver), display_(driver.session.display()) {}

    bool move_to(int x, int y) {  // window pixels
        int root_x = 0, root_y = 0;
        Window child = 0;
        if (!XTranslateCoordinates(display_, driver_.window, DefaultRootWindow(display_), x, y,
                                   &root_x, &root_y, &child)) {
            return false;
        }
        return move_to_screen(root_x, root_y);
    }
    bool move_to_screen(int x, int y) {
        XTestFakeMotionEvent(display_, DefaultScreen(display_), x, y, CurrentTime);
        return XSync(display_, False) != 0;
    }
    bool move_by(int dx, int dy) {
        XTestFakeRelativeMotionEvent(display_, dx, dy, CurrentTime);
        return XSync(display_, False) != 0;
    }
    bool button(unsigned number, bool down) {
        XTestFakeButtonEvent(display_, number, down ? True : False, CurrentTime);
        return XSync(display_, False) != 0;
    }
    bool click(unsigned number) { return button(number, true) && button(number, false); }

  private:
    ScreenDriver& driver_;
    Display* display_;
};

struct Movement {
    float x = 0, y = 0;
    bool read = false;
};

Movement movement_shown(const DecodedScreen& screen) {
    Movement m;
    m.read = std::sscanf(screen.trimmed_row(4).c_str(), "Moved %f by %f", &m.x, &m.y) == 2;
    return m;
}

TEST(MouseE2E, PositionButtonsAndWheelReachTheProgram) {
    ScreenDriver driver;
    KELDORA_E2E_SETUP(driver);
    ASSERT_TRUE(driver.start(kMouseDemo));
    ASSERT_TRUE(driver.wait_for_text("Messages"));
    Pointer pointer(driver);

    struct Step {
        const char* name;
        std::function<bool(Pointer&)> act;
        const char* shown;
    };
    const Step steps[] = {
        {"pointer over cell (21, 11)", [](Pointer& p) { return p.move_to(8 * 20 + 3, 16 * 10 + 5); },
         "Col 21 Row 11 "},
        {"pointer over the last cell", [](Pointer& p) { return p.move_to(639, 399); }, "Col 80 Row 25 "},
        {"pointer over cell (2, 3)", [](Pointer& p) { return p.move_to(8, 32); }, "Col 2 Row 3 "},
        {"left button down", [](Pointer& p) { return p.button(1, true); }, "Left 1 Middle 0 Right 0"},
        {"right button down too", [](Pointer& p) { return p.button(3, true); }, "Left 1 Middle 0 Right 1"},
        {"both up", [](Pointer& p) { return p.button(1, false) && p.button(3, false); },
         "Left 0 Middle 0 Right 0"},
        {"middle button down", [](Pointer& p) { return p.button(2, true); }, "Left 0 Middle 1 Right 0"},
        {"middle button up", [](Pointer& p) { return p.button(2, false); }, "Left 0 Middle 0 Right 0"},
        {"three notches up", [](Pointer& p) { return p.click(4) && p.click(4) && p.click(4); }, "Wheel-3 "},
        {"five notches down", [](Pointer& p) {
             bool ok = true;
             for (int i = 0; i < 5; ++i) ok = ok && p.click(5);
             return ok;
         },
         "Wheel 2 "},
        {"a drag keeps the button", [](Pointer& p) {
             return p.button(1, true) && p.move_to(8 * 40, 16 * 5) && p.button(1, false) &&
                    p.button(1, true);
         },
         "Left 1"},
    };
    for (const Step& step : steps) {
        ASSERT_TRUE(step.act(pointer)) << step.name;
        DecodedScreen last;
        EXPECT_TRUE(driver.wait_for_text(step.shown, &last))
            << step.name << ": wanted \"" << step.shown << "\", screen:\n" << last.text();
    }
    EXPECT_TRUE(driver.wait_for_text("Col 41 Row 6 ")) << "the drag's position";
}

// Puts the pointer at the right edge of the screen, waits until the movement the program shows
// settles, then moves the device further right: the program must count all of it.
void expect_raw_movement_at_the_edge(ScreenDriver& driver, Pointer& pointer, const char* when) {
    const int edge_x = DisplayWidth(driver.session.display(), 0) - 1;
    ASSERT_TRUE(pointer.move_to_screen(edge_x, 300)) << when;
    Movement before;
    ASSERT_TRUE(driver.wait_for([&](const DecodedScreen& s) {
        const Movement now = movement_shown(s);
        const bool settled = now.read && before.read && now.x == before.x && now.y == before.y;
        before = now;
        if (!settled) std::this_thread::sleep_for(std::chrono::milliseconds(150));
        return settled;
    })) << when;

    // The pointer cannot go further right, but the device still moves.
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(pointer.move_by(7, 0)) << when;
    Movement after;
    EXPECT_TRUE(driver.wait_for([&](const DecodedScreen& s) {
        after = movement_shown(s);
        return after.read && after.x == before.x + 35 && after.y == before.y;
    })) << when << ": moved " << after.x << " by " << after.y << ", before " << before.x << " by "
        << before.y;
}

// A second master pointer, as a newly plugged device makes the server announce.
bool add_master_pointer(Display* display) {
    XIAddMasterInfo add{};
    add.type = XIAddMaster;
    add.name = const_cast<char*>("second");
    add.send_core = True;
    add.enable = True;
    const Status status = XIChangeHierarchy(display, reinterpret_cast<XIAnyHierarchyChangeInfo*>(&add), 1);
    XSync(display, False);
    return status == Success;
}

TEST(MouseE2E, RawMovementArrivesWhileThePointerStandsAtTheEdge) {
    ScreenDriver driver;
    KELDORA_E2E_SETUP(driver);
    ASSERT_TRUE(driver.start(kMouseDemo));
    ASSERT_TRUE(driver.wait_for_text("Messages"));
    Pointer pointer(driver);
    // The first movement over the window asks for raw movement.
    ASSERT_TRUE(pointer.move_to(100, 100));
    ASSERT_TRUE(driver.wait_for_text("Col 13 Row 7 "));
    expect_raw_movement_at_the_edge(driver, pointer, "first time");

    // Devices that come and go leave raw movement working.
    ASSERT_TRUE(add_master_pointer(driver.session.display()));
    ASSERT_TRUE(pointer.move_to(200, 200));
    ASSERT_TRUE(driver.wait_for_text("Col 26 Row 13 "));
    expect_raw_movement_at_the_edge(driver, pointer, "after a device came");
}

}  // namespace
