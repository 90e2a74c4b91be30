// Mouse intake: the freeglut mouse callbacks and the raw-movement hook become queue messages,
// and the mouse's device values follow the buttons, the wheel and the position.
#include <algorithm>
#include <cmath>

#include "display/frame_pool.h"
#include "display/mouse.h"
#include "display/private/mouse_queue.h"
#include "display/private/renderer_state.h"
#include "host/control.h"

// Turns window-thread mouse events into queue messages and mirrors them in device values that
// other threads can read through atomics. Callbacks build a message from window coordinates, and
// append_mouse_message fills in its buttons from the newest queued message plus the requested
// change, so held buttons carry over from event to event. Motion also updates the axes and can
// feed the raw-movement path. mouse_init has to run before the callbacks, since appends do nothing
// without a queue.
MouseDevice mouse_device;

namespace {

// Window thread only.
bool use_position_differences = false;
// While this is false, last_x and last_y hold no usable position and no difference is taken from
// them.
bool have_last_position = false;
int32_t last_x = 0, last_y = 0;

int16_t saturate16(double value) {
    // NaN passes through clamp unchanged, and converting it to an integer is undefined.
    if (std::isnan(value)) return 0;
    return static_cast<int16_t>(std::clamp(value, -32768.0, 32767.0));
}

// Nothing reads the queue once the shutdown has begun; events then change nothing.
bool shutting_down() { return exit_in_progress.load(std::memory_order_acquire) != 0; }

// Window pixels to frame pixels through the view the renderer drew with last.
int16_t to_frame(int32_t position, int32_t origin, float scale) {
    if (!(scale > 0.0f) || !std::isfinite(scale)) scale = 1.0f;
    // Rounds down, not toward zero: with origin 10 and scale 2, position 9 gives -0.5 and becomes
    // -1, so it stays outside the frame instead of landing on pixel 0.
    return saturate16(std::floor((static_cast<double>(position) - origin) / scale));
}

mouse_message message_at(int32_t x, int32_t y) {
    mouse_message m;
    m.x = saturate16(x);
    m.y = saturate16(y);
    m.frame_x = to_frame(x, renderer.view.x0, renderer.view.scale_x);
    m.frame_y = to_frame(y, renderer.view.y0, renderer.view.scale_y);
    return m;
}

void set_axes(const mouse_message& m) {
    mouse_device.axes[0].store(mouse_axis_value(m.frame_x, frame_width.load(std::memory_order_acquire)),
                               std::memory_order_relaxed);
    mouse_device.axes[1].store(mouse_axis_value(m.frame_y, frame_height.load(std::memory_order_acquire)),
                               std::memory_order_relaxed);
}

// One notch: the wheel bit pressed and released, the device's scroll wheel moved and back.
void wheel_notch(int32_t x, int32_t y, uint32_t bit, float value) {
    const mouse_message m = message_at(x, y);
    append_mouse_message(m, ButtonChange{bit, 0});
    mouse_device.wheels[2].store(value, std::memory_order_relaxed);
    // The release needs its own message, because the next append would otherwise inherit the wheel
    // bit and read as another notch.
    append_mouse_message(m, ButtonChange{0, bit});
    mouse_device.wheels[2].store(0.0f, std::memory_order_relaxed);
}

void movement_from_position(int32_t x, int32_t y) {
    const bool had = have_last_position;
    const int32_t dx = x - last_x, dy = y - last_y;
    // The position is recorded even while differences are off, so switching them on later doesn't
    // produce one large jump.
    have_last_position = true;
    last_x = x;
    last_y = y;
    if (had && use_position_differences) mouse_raw_motion(dx, dy);
}

}  // namespace

void mouse_init() {
    mouse_queue_reset();
    // The queue's message count restarts at 0; a reader keeping its old number would find nothing
    // unread until the count passed it.
    mouse_reader_reset();
    for (auto& b : mouse_device.buttons) b.store(0, std::memory_order_relaxed);
    for (auto& a : mouse_device.axes) a.store(0.0f, std::memory_order_relaxed);
    for (auto& w : mouse_device.wheels) w.store(0.0f, std::memory_order_relaxed);
    use_position_differences = false;
    have_last_position = false;
}

void mouse_append(int32_t x, int32_t y, int32_t move_x, int32_t move_y, ButtonChange change) {
    mouse_message m = message_at(x, y);
    m.move_x = saturate16(move_x);
    m.move_y = saturate16(move_y);
    append_mouse_message(m, change);
}

void mouse_button_callback(int button, int state, int x, int y) {
    if (shutting_down() || button < 0 || button > 2 || (state != 0 && state != 1)) return;
    // Button numbers 0, 1 and 2 match the bit positions of kMouseLeft, kMouseMiddle and
    // kMouseRight.
    const uint32_t bit = 1u << button;
    const bool pressed = state == 0;
    append_mouse_message(message_at(x, y), pressed ? ButtonChange{bit, 0} : ButtonChange{0, bit});
    mouse_device.buttons[button].store(pressed ? 1 : 0, std::memory_order_relaxed);
}

void mouse_wheel_callback(int, int direction, int x, int y) {
    if (shutting_down() || direction == 0) return;
    if (direction > 0) {
        wheel_notch(x, y, kMouseWheelUp, -1.0f);
    } else {
        wheel_notch(x, y, kMouseWheelDown, 1.0f);
    }
}

void mouse_motion_callback(int x, int y) {
    if (shutting_down()) return;
    const mouse_message m = message_at(x, y);
    append_mouse_message(m, ButtonChange{});
    append_mouse_message(m, ButtonChange{});
    set_axes(m);
    // Comes after the appends because mouse_raw_motion copies its position from the newest
    // message.
    movement_from_position(x, y);
}

void mouse_raw_motion(int dx, int dy) {
    if (shutting_down() || (dx == 0 && dy == 0)) return;
    mouse_message m = newest_mouse_message();
    m.move_x = saturate16(dx);
    m.move_y = saturate16(dy);
    append_mouse_message(m, ButtonChange{});
    // Leaves the newest message without movement, at the same position.
    m.move_x = m.move_y = 0;
    append_mouse_message(m, ButtonChange{});
}

void mouse_use_position_differences(bool on) { use_position_differences = on; }

float mouse_axis_value(int32_t position, int32_t extent) {
    if (extent < 2) return 0.0f;
    const int32_t clamped = std::clamp(position, 0, extent - 1);
    // With extent 5, positions 0, 2 and 4 give -1.0, 0.0 and 1.0; dividing by extent - 1 makes the
    // last pixel reach exactly 1.0.
    return static_cast<float>(clamped) / static_cast<float>(extent - 1) * 2.0f - 1.0f;
}
