// What the window's keyboard hooks hand to the key handlers.
#include "host/private/window_keys.h"

#include "display/fonts.h"
#include "input/keyboard.h"

namespace {

void on_key_changed(int code, bool down) {
    if (down) {
        key_down(code);
    } else {
        key_up(code);
    }
}

// A modifier found down or up at a focus change: held_keys and the shift bytes follow, with
// no key event, since the window never saw the key move.
void on_held_changed(int code, bool held) {
    if (held) {
        held_keys_add(code);
    } else {
        held_keys_remove(code);
    }
    update_shift_flags();
}

int on_key_held(int code) { return is_key_held(code); }

void on_num_lock_seen(bool on) { set_lock_state(kNumLockState, on); }

}  // namespace

void add_window_key_sink(WindowEventSink* sink) {
    sink->key_changed = on_key_changed;
    sink->held_changed = on_held_changed;
    sink->key_held = on_key_held;
    sink->num_lock_seen = on_num_lock_seen;
    sink->character_byte = codepage_byte_of;
}
