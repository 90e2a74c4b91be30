// Lock toggles and held modifier keys, read from the X server's XKB state and key map.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include "platform/platform.h"
#include "platform/x11/thread_display.h"

namespace {

thread_local bool locks_reported = false;

// The server sends MappingNotify to every client; handling it keeps the key map that
// XKeysymToKeycode uses current. Returns whether an XKB notification was among the events.
bool drain_events(Display* display) {
    bool xkb_event = false;
    while (XPending(display)) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MappingNotify) XRefreshKeyboardMapping(&event.xmapping);
        if (thread_display.has_xkb() && event.type == thread_display.xkb_event_base()) {
            xkb_event = true;
        }
    }
    return xkb_event;
}

// Modifiers locked on (Caps Lock, Num Lock); without XKB the pointer's modifier state, which
// includes the locked ones.
unsigned locked_modifiers(Display* display, bool has_xkb) {
    if (has_xkb) {
        XkbStateRec state;
        if (XkbGetState(display, XkbUseCoreKbd, &state) == Success) return state.locked_mods;
    }
    Window root, child;
    int root_x, root_y, x, y;
    unsigned mask = 0;
    XQueryPointer(display, DefaultRootWindow(display), &root, &child, &root_x, &root_y, &x, &y,
                  &mask);
    return mask;
}

// The lock modifier bound to a lock key's keysym, or failing that the keyboard indicator of
// that name (Scroll Lock usually has no modifier, only its light).
bool lock_on(Display* display, bool has_xkb, unsigned locked, KeySym key, const char* indicator) {
    if (!has_xkb) return false;
    const unsigned mask = XkbKeysymToModifiers(display, key);
    if (mask) return (locked & mask) != 0;
    Bool on = False;
    const Atom name = XInternAtom(display, indicator, True);
    if (name == None) return false;
    if (!XkbGetNamedIndicator(display, name, nullptr, &on, nullptr, nullptr)) return false;
    return on;
}

bool key_held(Display* display, const char keys[32], KeySym key) {
    const KeyCode code = XKeysymToKeycode(display, key);
    return code != 0 && (keys[code / 8] >> (code % 8)) & 1;
}

void read_held_keys(Display* display, KeyboardState* state) {
    char keys[32] = {};
    XQueryKeymap(display, keys);
    state->scroll_lock_held = key_held(display, keys, XK_Scroll_Lock);
    state->shift_left = key_held(display, keys, XK_Shift_L);
    state->shift_right = key_held(display, keys, XK_Shift_R);
    state->ctrl_left = key_held(display, keys, XK_Control_L);
    state->ctrl_right = key_held(display, keys, XK_Control_R);
    state->alt_left = key_held(display, keys, XK_Alt_L);
    // Layouts with AltGr put ISO_Level3_Shift on the right Alt key instead of Alt_R.
    state->alt_right =
        key_held(display, keys, XK_Alt_R) ||
        (XKeysymToKeycode(display, XK_Alt_R) == 0 && key_held(display, keys, XK_ISO_Level3_Shift));
}

}  // namespace

bool query_keyboard_state(KeyboardState* state) {
    Display* display = thread_display.get();
    if (!display || !state) return false;
    drain_events(display);
    const bool xkb = thread_display.has_xkb();
    const unsigned locked = locked_modifiers(display, xkb);
    *state = KeyboardState{};
    state->caps_lock_on = (locked & LockMask) != 0;
    state->num_lock_on = lock_on(display, xkb, locked, XK_Num_Lock, "Num Lock");
    state->scroll_lock_on = lock_on(display, xkb, locked, XK_Scroll_Lock, "Scroll Lock");
    read_held_keys(display, state);
    return true;
}

bool keyboard_locks_may_have_changed() {
    Display* display = thread_display.get();
    if (!display) return false;
    if (!thread_display.watch_locks()) return true;
    // XPending reads what has arrived without a round trip to the server.
    const bool changed = drain_events(display) || !locks_reported;
    locks_reported = true;
    return changed;
}
