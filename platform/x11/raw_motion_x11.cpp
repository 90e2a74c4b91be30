// Raw relative pointer movement through XInput2 raw motion events, caught as Xlib converts them
// from the wire on the window's connection.
#include "platform/raw_motion.h"

#include "platform/private/raw_movement.h"

// Xlibint.h defines min and max as macros, so it comes after the project's headers.
#include <X11/Xlib.h>
#include <X11/Xlibint.h>
#include <X11/extensions/XInput2.h>

namespace {

using WireToCookie = Bool (*)(Display*, XGenericEventCookie*, xEvent*);

RawMotionSink raw_sink = nullptr;
Display* raw_display = nullptr;
int xi_opcode = 0;
bool devices_changed = false;  // a device came or went since the modes were learnt
WireToCookie original_wire_to_cookie = nullptr;
RawMovement movement;  // window thread only (the hook runs there)

// Which devices report positions rather than movements.
void learn_device_modes(Display* display) {
    movement.forget_devices();
    int count = 0;
    XIDeviceInfo* devices = XIQueryDevice(display, XIAllDevices, &count);
    for (int i = 0; devices && i < count; ++i) {
        for (int c = 0; c < devices[i].num_classes; ++c) {
            if (devices[i].classes[c]->type != XIValuatorClass) continue;
            const auto* valuator = reinterpret_cast<XIValuatorClassInfo*>(devices[i].classes[c]);
            if (valuator->number < 2 && valuator->mode == XIModeAbsolute) {
                movement.set_absolute(devices[i].deviceid);
            }
        }
    }
    if (devices) XIFreeDeviceInfo(devices);
}

// Only the event's own data is read here: the hook runs with the display locked.
void report(const XIRawEvent& event) {
    bool given[2] = {false, false};
    double values[2] = {0.0, 0.0};
    const double* value = event.raw_values;
    for (int bit = 0; bit < 2 && bit < event.valuators.mask_len * 8; ++bit) {
        if (!XIMaskIsSet(event.valuators.mask, bit)) continue;
        given[bit] = true;
        values[bit] = *value++;
    }
    const MovementUnits units = movement.take(event.sourceid, given, values);
    if ((units.dx != 0 || units.dy != 0) && raw_sink) raw_sink(units.dx, units.dy);
}

// An event number that no core event and no extension uses (extension events start at 64).
constexpr int kConsumedEventType = LASTEvent;

// Xlib queues every generic event whatever its converter returns, and the toolkit's loop takes
// the data of the ones it reads but frees it only for events on its own windows: the data of
// each raw motion (on the root window) would stay allocated for good. So the events this
// selection brings are used up here: their data is freed (libXi makes it one block, as
// XFreeEventData assumes) and the queued copy becomes an event of a type nobody handles, which
// is no cookie any more and owns nothing.
void consume(XGenericEventCookie* cookie) {
    XFree(cookie->data);
    cookie->data = nullptr;
    cookie->type = kConsumedEventType;
}

Bool on_generic_event(Display* display, XGenericEventCookie* cookie, xEvent* wire) {
    const Bool keep = original_wire_to_cookie(display, cookie, wire);
    if (!keep || cookie->extension != xi_opcode) return keep;
    if (cookie->evtype == XI_RawMotion) {
        if (cookie->data) report(*static_cast<const XIRawEvent*>(cookie->data));
        consume(cookie);
    } else if (cookie->evtype == XI_HierarchyChanged) {
        devices_changed = true;
        consume(cookie);
    }
    return keep;
}

// Raw motion of the master pointers, and word of devices that come and go (which XInput2
// reports only to a selection for all devices).
bool select_raw_motion(Display* display) {
    unsigned char motion_bits[XIMaskLen(XI_LASTEVENT)] = {};
    unsigned char hierarchy_bits[XIMaskLen(XI_LASTEVENT)] = {};
    XISetMask(motion_bits, XI_RawMotion);
    XISetMask(hierarchy_bits, XI_HierarchyChanged);
    XIEventMask masks[2] = {{XIAllMasterDevices, sizeof motion_bits, motion_bits},
                            {XIAllDevices, sizeof hierarchy_bits, hierarchy_bits}};
    return XISelectEvents(display, DefaultRootWindow(display), masks, 2) == Success;
}

}  // namespace

bool enable_raw_motion(void* x_display, RawMotionSink sink) {
    auto* display = static_cast<Display*>(x_display);
    int event_base = 0, error_base = 0;
    if (!display || raw_sink) return false;
    if (!XQueryExtension(display, "XInputExtension", &xi_opcode, &event_base, &error_base)) return false;
    int major = 2, minor = 0;
    if (XIQueryVersion(display, &major, &minor) != Success || major < 2) return false;
    // XIQueryVersion has made libXi hook its own converter into the connection; wrap it.
    original_wire_to_cookie = XESetWireToEventCookie(display, xi_opcode, on_generic_event);
    if (!original_wire_to_cookie) {
        XESetWireToEventCookie(display, xi_opcode, nullptr);
        return false;
    }
    raw_sink = sink;
    raw_display = display;
    learn_device_modes(display);
    if (!select_raw_motion(display)) return false;
    XFlush(display);
    return true;
}

void refresh_raw_motion_devices() {
    if (!devices_changed || !raw_display) return;
    devices_changed = false;
    learn_device_modes(raw_display);
}
