// Lock toggles and held modifier keys as Windows reports them.
#include <windows.h>

#include "platform/platform.h"

namespace {
bool down(int virtual_key) { return (GetAsyncKeyState(virtual_key) & 0x8000) != 0; }
bool toggled(int virtual_key) { return (GetKeyState(virtual_key) & 1) != 0; }
}  // namespace

bool query_keyboard_state(KeyboardState* state) {
    state->scroll_lock_on = toggled(VK_SCROLL);
    state->caps_lock_on = toggled(VK_CAPITAL);
    state->num_lock_on = toggled(VK_NUMLOCK);
    state->scroll_lock_held = down(VK_SCROLL);
    state->shift_left = down(VK_LSHIFT);
    state->shift_right = down(VK_RSHIFT);
    state->ctrl_left = down(VK_LCONTROL);
    state->ctrl_right = down(VK_RCONTROL);
    state->alt_left = down(VK_LMENU);
    state->alt_right = down(VK_RMENU);
    return true;
}

// Reading the toggles costs no round trip here: the refresh thread simply asks every time.
bool keyboard_locks_may_have_changed() { return true; }

// Nothing to watch: the refresh thread's poll above is cheap.
void start_lock_key_watch(void (*)()) {}
