// Raw pointer valuators to whole units of movement: relative and absolute devices, fractions,
// one-axis events and reports no mouse could make.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/private/raw_movement.h"

namespace {

// Plays short event sequences into a RawMovement and checks the whole units that take() returns
// for each event. Results depend on earlier events, through carried fractions and the last
// absolute position, so each table case starts with a fresh object in which only device 9 is
// marked absolute.
constexpr int kRelative = 4, kAbsolute = 9;

struct Event {
    int device;
    // Where given is false, the number in values is only a filler. In {0, 104} with x not given,
    // reading the 0 as a position after 100 would wrongly give dx -100.
    bool given[2];
    double values[2];
    int dx, dy;  // expected
};

TEST(RawMovement, EventsBecomeWholeUnits) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        std::vector<Event> events;
    };
    // In the fractions case x adds up as 0.6 (0 units), 1.2 (1 unit, 0.2 kept), then 1.0 (1 unit).
    // y goes from -0.5 to -1.2 and gives -1, so negative sums are cut toward zero too.
    const Case cases[] = {
        {"relative device: values are movements",
         {{kRelative, {true, true}, {5, -3}, 5, -3}, {kRelative, {true, true}, {5, 0}, 5, 0}}},
        {"fractions are carried to the next event",
         {{kRelative, {true, true}, {0.6, -0.5}, 0, 0},
          {kRelative, {true, true}, {0.6, -0.7}, 1, -1},
          {kRelative, {true, false}, {0.8, 0}, 1, 0}}},
        {"absolute device: the first report only places it",
         {{kAbsolute, {true, true}, {1000, 500}, 0, 0},
          {kAbsolute, {true, true}, {1010, 490}, 10, -10}}},
        {"absolute device reporting one axis keeps the other",
         {{kAbsolute, {true, true}, {100, 100}, 0, 0},
          {kAbsolute, {false, true}, {0, 104}, 0, 4},
          {kAbsolute, {true, false}, {97, 0}, -3, 0}}},
        {"device numbers outside the table count as relative",
         {{-1, {true, true}, {2, 2}, 2, 2}, {100000, {true, true}, {1, -1}, 1, -1}}},
        {"reports no mouse could make are dropped",
         {{kRelative, {true, true}, {nan, inf}, 0, 0},
          {kRelative, {true, true}, {1e300, -1e12}, 0, 0},
          {kRelative, {true, true}, {3, 4}, 3, 4}}},
    };
    for (const Case& c : cases) {
        RawMovement movement;
        movement.set_absolute(kAbsolute);
        for (size_t i = 0; i < c.events.size(); ++i) {
            const Event& e = c.events[i];
            const MovementUnits units = movement.take(e.device, e.given, e.values);
            EXPECT_EQ(units.dx, e.dx) << c.name << ", event " << i;
            EXPECT_EQ(units.dy, e.dy) << c.name << ", event " << i;
        }
    }
}

TEST(RawMovement, ForgettingDevicesMakesThemRelativeAgain) {
    RawMovement movement;
    movement.set_absolute(kAbsolute);
    const bool both[2] = {true, true};
    const double at[2] = {50, 50};
    movement.take(kAbsolute, both, at);
    movement.forget_devices();
    // The same position again would give 0 from a device still absolute, so 50 shows that the mark
    // is gone.
    const MovementUnits units = movement.take(kAbsolute, both, at);
    EXPECT_EQ(units.dx, 50);
    EXPECT_EQ(units.dy, 50);
}

}  // namespace
