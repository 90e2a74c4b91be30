// Mouse intake: the messages each callback appends, the full queue, the device values, the
// program-side functions and the intake's answer to unusual input.
#include <gtest/gtest.h>

#include <vector>

#include "console/console.h"
#include "display/frame_pool.h"
#include "display/mouse.h"
#include "display/private/renderer_state.h"
#include "display/renderer.h"
#include "host/control.h"
#include "tests/support/runtime_reset.h"

namespace {

// Feeds window events to the mouse callbacks and checks the three places where they show up: the
// message queue, the device values and the functions a program calls. Callbacks append messages,
// and mouse_next_message() steps the reader forward, returning -1 for a new message and 0 when
// there is none. The program's functions report the message last stepped to, so a test must read
// on before it sees an event, while device values change at once. Frame size and renderer view are
// shared state that turns window pixels into frame pixels, cells and axis values.
class MouseIntakeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        reset_runtime_for_tests();
        renderer_init();
        // 640 by 400 gives 80 columns of 8 pixels and 25 rows of 16, which the cell numbers below
        // rely on.
        frame_width.store(640);
        frame_height.store(400);
        mouse_init();
    }
    // The shutdown test leaves exit_in_progress set, and later tests must not start in that state.
    void TearDown() override { control_reset_for_tests(); }

    // The unread messages, stepped through as a program reads them.
    static std::vector<mouse_message> read_all() {
        // Reading uses the messages up: a second call returns only those appended since.
        std::vector<mouse_message> seen;
        while (mouse_next_message()) seen.push_back(mouse_current_message());
        return seen;
    }
};

struct Expected {
    int16_t x, y;
    uint32_t buttons;
    int16_t move_x, move_y;
};

void expect_messages(const std::vector<mouse_message>& seen, const std::vector<Expected>& want,
                     const char* name) {
    // The sizes must match before the loop indexes both vectors; the ASSERT leaves this helper
    // when they differ.
    ASSERT_EQ(seen.size(), want.size()) << name;
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(seen[i].x, want[i].x) << name << ", message " << i;
        EXPECT_EQ(seen[i].y, want[i].y) << name << ", message " << i;
        EXPECT_EQ(seen[i].buttons, want[i].buttons) << name << ", message " << i;
        EXPECT_EQ(seen[i].move_x, want[i].move_x) << name << ", message " << i;
        EXPECT_EQ(seen[i].move_y, want[i].move_y) << name << ", message " << i;
    }
}

TEST_F(MouseIntakeTest, EachEventAppendsTheMessagesOfItsKind) {
    struct Case {
        const char* name;
        // A plain function pointer suffices because the lambdas capture nothing.
        void (*events)();
        std::vector<Expected> want;
    };
    const Case cases[] = {
        {"one wheel notch up: bit 3 set, then clear",
         [] { mouse_wheel_callback(0, 1, 5, 6); },
         {{5, 6, kMouseWheelUp, 0, 0}, {5, 6, 0, 0, 0}}},
        {"one wheel notch down: bit 4 set, then clear",
         [] { mouse_wheel_callback(0, -1, 5, 6); },
         {{5, 6, kMouseWheelDown, 0, 0}, {5, 6, 0, 0, 0}}},
        {"wheel directions beyond 1 count as one notch", [] { mouse_wheel_callback(0, 7, 1, 1); },
         {{1, 1, kMouseWheelUp, 0, 0}, {1, 1, 0, 0, 0}}},
        {"wheel direction 0 appends nothing", [] { mouse_wheel_callback(0, 0, 1, 1); }, {}},
        {"release of a button that is not down keeps the bits",
         [] {
             mouse_button_callback(0, 0, 3, 4);
             // State 1 is a release. The right button was never down, so a message is still
             // appended, but with left alone set.
             mouse_button_callback(2, 1, 3, 4);
         },
         {{3, 4, kMouseLeft, 0, 0}, {3, 4, kMouseLeft, 0, 0}}},
        {"press and release of each button",
         [] {
             mouse_button_callback(1, 0, 1, 2);
             mouse_button_callback(2, 0, 1, 2);
             mouse_button_callback(1, 1, 1, 2);
         },
         {{1, 2, kMouseMiddle, 0, 0}, {1, 2, kMouseMiddle | kMouseRight, 0, 0},
          {1, 2, kMouseRight, 0, 0}}},
        {"motion: two messages at the new position, buttons kept",
         [] {
             mouse_button_callback(0, 0, 0, 0);
             mouse_motion_callback(50, 60);
         },
         {{0, 0, kMouseLeft, 0, 0}, {50, 60, kMouseLeft, 0, 0}, {50, 60, kMouseLeft, 0, 0}}},
        {"raw movement: newest position with the movement, then without",
         [] {
             mouse_motion_callback(7, 8);
             // Raw movement carries no position of its own, so its messages repeat 7, 8 from the
             // motion before. The second one clears the movement again.
             mouse_raw_motion(-3, 12);
         },
         {{7, 8, 0, 0, 0}, {7, 8, 0, 0, 0}, {7, 8, 0, -3, 12}, {7, 8, 0, 0, 0}}},
        {"raw movement of (0, 0) appends nothing", [] { mouse_raw_motion(0, 0); }, {}},
        {"buttons beyond 2 and unknown states are ignored",
         [] {
             mouse_button_callback(3, 0, 1, 1);
             mouse_button_callback(7, 0, 1, 1);
             mouse_button_callback(-1, 0, 1, 1);
             mouse_button_callback(0, 5, 1, 1);
         },
         {}},
        {"positions beyond 16 bits saturate",
         [] {
             // Values are clamped to 16 bits: 40000 becomes 32767, where a plain cast would wrap
             // to -25536.
             mouse_motion_callback(-100000, 40000);
             mouse_raw_motion(70000, -70000);
         },
         {{-32768, 32767, 0, 0, 0}, {-32768, 32767, 0, 0, 0}, {-32768, 32767, 0, 32767, -32768},
          {-32768, 32767, 0, 0, 0}}},
    };
    for (const Case& c : cases) {
        // Empties the queue and lets go of held buttons; without it the left button pressed in one
        // case would show in the next.
        mouse_init();
        c.events();
        expect_messages(read_all(), c.want, c.name);
    }
}

TEST_F(MouseIntakeTest, FullQueueKeeps65535MessagesAndDropsTheOldest) {
    // The remainder keeps x within 16 bits. Message k goes to slot k modulo 65536, so this fills
    // slots 1 to 65535.
    for (int i = 1; i <= kMouseQueueLastIndex; ++i) mouse_append(i % 30000, 0, 0, 0, {});
    // The oldest index names the slot before the first kept message, so 0 here means that message
    // 1 is still kept.
    EXPECT_EQ(mouse_queue_oldest(), 0);
    EXPECT_EQ(mouse_queue_newest(), kMouseQueueLastIndex);

    mouse_append(30001, 0, 0, 0, {});  // the 65,536th message drops the first
    EXPECT_EQ(mouse_queue_oldest(), 1);
    EXPECT_EQ(mouse_queue_newest(), 0);
    // A motion adds two messages and so drops two more.
    mouse_motion_callback(30002, 0);
    // Messages 4 to 65538 remain. The last one sits in slot 65538 - 65536 = 2, just before the
    // oldest index.
    EXPECT_EQ(mouse_queue_oldest(), 3);
    EXPECT_EQ(mouse_queue_newest(), 2);

    const std::vector<mouse_message> seen = read_all();
    ASSERT_EQ(seen.size(), static_cast<size_t>(kMouseQueueLastIndex));
    EXPECT_EQ(seen.front().x, 4);  // messages 1 to 3 are gone
    // The motion's two messages come last, so the third from the end is message 65536 with x
    // 30001.
    EXPECT_EQ(seen[seen.size() - 3].x, 30001);
    EXPECT_EQ(seen.back().x, 30002);
}

TEST_F(MouseIntakeTest, SlowReaderGoesOnWithTheOldestKeptMessage) {
    mouse_append(1, 0, 0, 0, {});
    ASSERT_EQ(mouse_next_message(), -1);
    for (int i = 2; i <= 70000; ++i) mouse_append(i % 30000, 0, 0, 0, {});
    ASSERT_EQ(mouse_next_message(), -1);
    // Of 70000 messages the last 65535 are kept, so the reader jumps from message 1 to 70000 -
    // 65535 + 1 = 4466.
    EXPECT_EQ(mouse_current_message().x, (70000 - kMouseQueueLastIndex + 1) % 30000);
}

TEST_F(MouseIntakeTest, DeviceValuesFollowButtonsWheelAndPosition) {
    struct Case {
        const char* name;
        int x, y;
        float axis0, axis1;
    };
    const Case cases[] = {
        {"top left corner", 0, 0, -1.0f, -1.0f},
        {"bottom right corner", 639, 399, 1.0f, 1.0f},
        {"left of the frame after a drag", -25, 100, -1.0f, 100.0f / 399.0f * 2.0f - 1.0f},
        {"far beyond the frame", 40000, -40000, 1.0f, -1.0f},
    };
    for (const Case& c : cases) {
        mouse_motion_callback(c.x, c.y);
        EXPECT_FLOAT_EQ(mouse_device.axes[0].load(), c.axis0) << c.name;
        EXPECT_FLOAT_EQ(mouse_device.axes[1].load(), c.axis1) << c.name;
    }
    mouse_button_callback(2, 0, 0, 0);
    EXPECT_EQ(mouse_device.buttons[2].load(), 1);
    mouse_button_callback(2, 1, 0, 0);
    EXPECT_EQ(mouse_device.buttons[2].load(), 0);
    mouse_wheel_callback(0, 1, 0, 0);
    EXPECT_EQ(mouse_device.wheels[2].load(), 0.0f) << "a wheel step moves the wheel and back";
    // Size minus one would be a zero divisor here, so the result is fixed at 0.
    EXPECT_EQ(mouse_axis_value(5, 1), 0.0f) << "a frame one pixel wide has no axis";
}

TEST_F(MouseIntakeTest, ProgramReadsPositionButtonsWheelAndMovement) {
    EXPECT_EQ(mouse_next_message(), 0) << "nothing appended yet";
    // Before any message is read, the position is the first cell rather than 0.
    EXPECT_EQ(mouse_x(), 1);
    EXPECT_EQ(mouse_y(), 1);

    struct Case {
        const char* name;
        int x, y;
        int32_t column, row;
    };
    const Case cases[] = {
        {"first cell", 0, 0, 1, 1},
        {"last pixel of cell (1, 1)", 7, 15, 1, 1},
        {"cell (21, 11)", 8 * 20 + 3, 16 * 10 + 5, 21, 11},
        {"last cell", 639, 399, 80, 25},
        {"outside the frame clamps to it", 900, -30, 80, 1},
    };
    for (const Case& c : cases) {
        mouse_motion_callback(c.x, c.y);
        // Each motion appends two messages, and all must be stepped through before mouse_x()
        // reports the new position.
        while (mouse_next_message()) {
        }
        EXPECT_EQ(mouse_x(), c.column) << c.name;
        EXPECT_EQ(mouse_y(), c.row) << c.name;
    }

    mouse_button_callback(2, 0, 0, 0);  // right
    mouse_wheel_callback(0, -1, 0, 0);  // down
    // The queue now holds five messages: the button, the wheel set and cleared, and the movement
    // set and cleared. The reads below step through the first four.
    mouse_raw_motion(4, -2);
    ASSERT_EQ(mouse_next_message(), -1);
    EXPECT_EQ(mouse_button(2), -1);
    EXPECT_EQ(mouse_button(1), 0);
    EXPECT_EQ(mouse_button(3), 0);
    ASSERT_EQ(mouse_next_message(), -1);
    // 1 stands for a step down, and the next message takes it back to 0.
    EXPECT_EQ(mouse_wheel(), 1);
    ASSERT_EQ(mouse_next_message(), -1);
    EXPECT_EQ(mouse_wheel(), 0);
    ASSERT_EQ(mouse_next_message(), -1);
    EXPECT_EQ(mouse_move_x(), 4);
    EXPECT_EQ(mouse_move_y(), -2);
    EXPECT_EQ(mouse_button(2), -1) << "movement keeps the buttons";

    // A number out of range returns 0 like a button that is up; only pending_error tells the two
    // apart.
    EXPECT_EQ(mouse_button(4), 0);
    EXPECT_EQ(pending_error, 5) << "button numbers are 1 to 3";
}

TEST_F(MouseIntakeTest, ScaledWindowMapsThroughTheView) {
    // Full screen with bars: the frame covers window pixels 96 .. 1823 at 2.7 per frame pixel.
    renderer.view.x0 = 96;
    renderer.view.scale_x = 2.7f;
    renderer.view.scale_y = 2.7f;
    // (313 - 96) / 2.7 is 80.4 and 1079 / 2.7 is 399.6; both are cut to whole pixels, giving
    // column 80 / 8 + 1 = 11 and row 25.
    mouse_motion_callback(96 + 217, 1079);  // frame pixel (80, 399)
    while (mouse_next_message()) {
    }
    EXPECT_EQ(mouse_current_message().frame_x, 80);
    EXPECT_EQ(mouse_x(), 11);
    EXPECT_EQ(mouse_y(), 25);
    EXPECT_FLOAT_EQ(mouse_device.axes[0].load(), 80.0f / 639.0f * 2.0f - 1.0f);
}

TEST_F(MouseIntakeTest, PositionDifferencesStandInForRawMovement) {
    // From here on a motion also yields movement messages, worked out from the position before it.
    mouse_use_position_differences(true);
    mouse_motion_callback(10, 10);
    mouse_motion_callback(13, 8);
    const std::vector<mouse_message> seen = read_all();
    ASSERT_EQ(seen.size(), 6u);
    // The first motion adds two messages and the second four, so index 4 is the movement: 13 - 10
    // = 3 and 8 - 10 = -2.
    EXPECT_EQ(seen[4].move_x, 3);
    EXPECT_EQ(seen[4].move_y, -2);
}

TEST_F(MouseIntakeTest, EventsAfterTheShutdownBeganChangeNothing) {
    mouse_motion_callback(1, 1);
    exit_in_progress.store(1);
    mouse_motion_callback(2, 2);
    mouse_button_callback(0, 0, 2, 2);
    mouse_wheel_callback(0, 1, 2, 2);
    mouse_raw_motion(5, 5);
    // The 2 comes from the motion before the flag was set; the four later events append nothing.
    EXPECT_EQ(mouse_messages_appended(), 2u);
}

}  // namespace
