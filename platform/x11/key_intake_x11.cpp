// The window's keyboard read by keycode as Xlib takes events off the wire. freeglut's key
// callbacks see a key by the symbol it types under the current modifiers: an Alt released
// while Shift is down arrives as Meta_L and is dropped, keypad keys look like the main row,
// Ctrl+Tab like Ctrl+I. Here every key is known by what it is, each release goes to the code
// its press had, and a focus change (which X follows with a KeymapNotify) releases the keys
// that went up elsewhere.
#include "platform/x11/key_intake_x11.h"

#include <X11/XKBlib.h>
#include <X11/Xlibint.h>
#include <X11/keysym.h>

#include "platform/x11/x_key_codes.h"
#include "platform/window_hooks.h"

namespace {

using WireToEvent = Bool (*)(Display*, XEvent*, xEvent*);

constexpr int kKeycodes = 256;
constexpr int kFirstKeycode = 8;  // X never uses keycodes 0-7
constexpr unsigned kGroupBits = 0x6000;

WindowEventSink sink{};
WireToEvent original_key_press = nullptr;
WireToEvent original_key_release = nullptr;
WireToEvent original_keymap_notify = nullptr;

// A private connection for the key map: the hooks run with the window's connection in the
// middle of reading, where no request may be made on it. Fetching the map there is safe.
Display* keymap_display = nullptr;
XkbDescPtr keymap = nullptr;
int xkb_event_base = 0;
unsigned num_lock_mask = 0;

// What each keycode's press delivered, until its release. Window thread only.
struct HeldKey {
    int32_t code = 0;
    bool adopted = false;  // found down at a focus change: entered without a key event
    bool command = false;  // a window command key: its repeats and release go nowhere
};
HeldKey held[kKeycodes];

bool fetch_keymap() {
    XkbDescPtr fresh = XkbGetMap(keymap_display, XkbKeyTypesMask | XkbKeySymsMask, XkbUseCoreKbd);
    if (!fresh) return false;
    if (keymap) XkbFreeKeyboard(keymap, 0, True);
    keymap = fresh;
    num_lock_mask = XkbKeysymToModifiers(keymap_display, XK_Num_Lock);
    return true;
}

// The server announces a new key map on every connection; reading what has already arrived on
// the private one costs no round trip.
void refresh_keymap_if_changed() {
    bool changed = false;
    while (XPending(keymap_display)) {
        XEvent event;
        XNextEvent(keymap_display, &event);
        if (event.type == MappingNotify) XRefreshKeyboardMapping(&event.xmapping);
        if (event.type == MappingNotify || event.type == xkb_event_base) changed = true;
    }
    if (changed) fetch_keymap();
}

KeySym keysym_for(unsigned keycode, unsigned state) {
    KeySym keysym = NoSymbol;
    unsigned consumed = 0;
    XkbTranslateKeyCode(keymap, static_cast<KeyCode>(keycode), state, &consumed, &keysym);
    return keysym;
}

// Whether another keycode still holds the code (two keys may share one, such as Alt and Meta).
bool held_elsewhere(int32_t code, unsigned except) {
    for (unsigned k = kFirstKeycode; k < kKeycodes; ++k) {
        if (k != except && held[k].code == code) return true;
    }
    return false;
}

void release(unsigned keycode) {
    const HeldKey key = held[keycode];
    held[keycode] = HeldKey{};
    if (key.code == 0 || held_elsewhere(key.code, keycode)) return;
    if (key.adopted) {
        sink.held_changed(key.code, false);
    } else {
        sink.key_changed(key.code, false);
    }
}

void press(const XKeyEvent& event) {
    if (event.keycode >= kKeycodes) return;
    refresh_keymap_if_changed();
    const KeySym base = keysym_for(event.keycode, event.state & kGroupBits);
    HeldKey& key = held[event.keycode];
    if (key.command) return;
    const WindowCommand command =
        window_command_of(base, event.state & ShiftMask, event.state & ControlMask,
                          event.state & Mod1Mask);
    if (command != WindowCommand::Nothing && key.code == 0 && sink.window_command) {
        key = HeldKey{0, false, true};
        sink.window_command(command);
        return;
    }
    const XKeyContext context{(event.state & ControlMask) != 0, (event.state & num_lock_mask) != 0,
                              sink.character_byte};
    if (keypad_key_index(base) >= 0) sink.num_lock_seen(context.num_lock);
    // The window's key repeat presses again: the key stays what it was pressed as.
    if (key.code != 0) {
        if (!key.adopted) sink.key_changed(key.code, true);
        return;
    }
    const int32_t code = runtime_key_code(base, keysym_for(event.keycode, event.state), context);
    if (code == kNoRuntimeKey) return;
    if (code == kBellCharacter) {
        XBell(keymap_display, 0);
        XFlush(keymap_display);
    }
    key = HeldKey{code, false};
    sink.key_changed(code, true);
}

// A release of a key this window never saw pressed is dropped, unless it is a modifier that
// the runtime holds from start-up.
void release_event(const XKeyEvent& event) {
    if (event.keycode >= kKeycodes) return;
    if (held[event.keycode].command) {
        held[event.keycode] = HeldKey{};
        return;
    }
    if (held[event.keycode].code != 0) {
        release(event.keycode);
        return;
    }
    const int32_t modifier = modifier_key_code(keysym_for(event.keycode, event.state & kGroupBits));
    if (modifier != 0 && sink.key_held(modifier) && !held_elsewhere(modifier, event.keycode)) {
        sink.key_changed(modifier, false);
    }
}

bool is_down(const char keys[32], unsigned keycode) {
    return (keys[keycode / 8] >> (keycode % 8)) & 1;
}

// Brings the held keys in line with the keys really down: what went up while the window was
// not looking is released; a Shift, Ctrl or Alt key found down is held without a key event.
void resync(const char keys[32]) {
    for (unsigned k = kFirstKeycode; k < kKeycodes; ++k) {
        if (held[k].command && !is_down(keys, k)) held[k] = HeldKey{};
        if (held[k].code != 0 && !is_down(keys, k)) release(k);
    }
    for (unsigned k = kFirstKeycode; k < kKeycodes; ++k) {
        if (held[k].code != 0 || !is_down(keys, k)) continue;
        const int32_t modifier = modifier_key_code(keysym_for(k, 0));
        if (modifier == 0) continue;
        if (!sink.key_held(modifier)) sink.held_changed(modifier, true);
        held[k] = HeldKey{modifier, true};
    }
    for (int32_t modifier = 100303; modifier <= 100308; ++modifier) {
        if (sink.key_held(modifier) && !held_elsewhere(modifier, 0))
            sink.key_changed(modifier, false);
    }
}

// Key events go no further than here: freeglut would deliver them a second time.
Bool on_key_press(Display* display, XEvent* event, xEvent* wire) {
    original_key_press(display, event, wire);
    press(event->xkey);
    return False;
}

Bool on_key_release(Display* display, XEvent* event, xEvent* wire) {
    original_key_release(display, event, wire);
    release_event(event->xkey);
    return False;
}

// X sends the whole keyboard's state right after the window gets the focus (or the pointer).
Bool on_keymap_notify(Display* display, XEvent* event, xEvent* wire) {
    original_keymap_notify(display, event, wire);
    resync(event->xkeymap.key_vector);
    return False;
}

bool open_keymap_display(Display* window_display) {
    keymap_display = XOpenDisplay(DisplayString(window_display));
    if (!keymap_display) return false;
    int opcode = 0, error = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
    if (!XkbQueryExtension(keymap_display, &opcode, &xkb_event_base, &error, &major, &minor) ||
        !fetch_keymap()) {
        XCloseDisplay(keymap_display);
        keymap_display = nullptr;
        return false;
    }
    const unsigned map_events = XkbMapNotifyMask | XkbNewKeyboardNotifyMask;
    XkbSelectEvents(keymap_display, XkbUseCoreKbd, map_events, map_events);
    // The selection must reach the server now: a map changed before it would go unnoticed.
    XSync(keymap_display, False);
    return true;
}

}  // namespace

bool install_key_intake(Display* display, Window window, const WindowEventSink& sink_to_use) {
    if (!sink_to_use.key_changed || !sink_to_use.held_changed || !sink_to_use.key_held ||
        !sink_to_use.num_lock_seen || !open_keymap_display(display)) {
        return false;
    }
    sink = sink_to_use;
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, window, &attributes)) {
        XSelectInput(display, window, attributes.your_event_mask | KeymapStateMask);
    }
    original_key_press = XESetWireToEvent(display, KeyPress, on_key_press);
    original_key_release = XESetWireToEvent(display, KeyRelease, on_key_release);
    original_keymap_notify = XESetWireToEvent(display, KeymapNotify, on_keymap_notify);
    char keys[32] = {};
    XQueryKeymap(display, keys);
    resync(keys);
    return true;
}
