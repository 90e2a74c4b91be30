// Raw motion on a connection read the way freeglut reads it, under a private Xvfb: the
// movement reaches the sink, and the events leave neither a cookie to read nor memory behind.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <malloc.h>

#include <chrono>
#include <thread>

#include "platform/raw_motion.h"
#include "tests/support/x_session.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// The sanitizers' allocator replaces malloc's, and mallinfo2 does not see it.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

int raw_events = 0, moved_x = 0;

void count_movement(int dx, int) {
    ++raw_events;
    moved_x += dx;
}

// Heap bytes in use by the process.
size_t heap_in_use() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

struct Pumped {
    int events = 0;
    int cookies_taken = 0;  // generic events whose data the reader could take
};

// freeglut's loop: every event with XNextEvent, and for a type it does not know the generic
// event data, which it frees only for events on its own windows, so never here.
void pump(Display* display, Pumped* seen) {
    XSync(display, False);  // everything sent so far is in the queue
    while (XPending(display)) {
        XEvent event;
        XNextEvent(display, &event);
        ++seen->events;
        if (XGetEventData(display, &event.xcookie)) ++seen->cookies_taken;
    }
}

// Relative and absolute moves, over the whole screen, in batches the server keeps up with.
void flood(Display* from, Display* reader, int motions, Pumped* seen) {
    const int screen = DefaultScreen(from);
    for (int sent = 0; sent < motions;) {
        for (int i = 0; i < 500 && sent < motions; ++i, ++sent) {
            if (sent % 2) {
                XTestFakeRelativeMotionEvent(from, sent % 4 == 1 ? 3 : -3, 1, CurrentTime);
            } else {
                XTestFakeMotionEvent(from, screen, (sent * 37) % 1200, (sent * 11) % 1000,
                                     CurrentTime);
            }
        }
        XSync(from, False);
        pump(reader, seen);
    }
}

TEST(RawMotionE2E, MovementReachesTheSinkAndTheEventsLeaveNothingBehind) {
    KELDORA_SKIP_WITHOUT_XVFB();
    XSession session;
    ASSERT_TRUE(session.ok()) << session.error();
    Display* display = XOpenDisplay(session.display_name().c_str());
    ASSERT_NE(display, nullptr);
    ASSERT_TRUE(enable_raw_motion(display, count_movement));

    Pumped seen;
    flood(session.display(), display, 2'000, &seen);  // Xlib's queue and free list settle
    ASSERT_GT(raw_events, 0) << "no raw motion reached the sink";
    const size_t before = heap_in_use();
    const int events_before = raw_events;
    constexpr int kMotions = 20'000;
    flood(session.display(), display, kMotions, &seen);
    const size_t after = heap_in_use();

    EXPECT_GT(raw_events - events_before, kMotions / 2);
    EXPECT_EQ(seen.cookies_taken, 0) << "raw motion data was left for the toolkit to take";
    // Left behind, each event's data would be about 145 bytes: 2.9 MB here.
    EXPECT_LT(after, before + 256 * 1024) << "heap grew by " << (after - before) << " bytes";
    XCloseDisplay(display);
}

}  // namespace
