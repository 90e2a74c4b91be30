// clear_key_buffers: empties key_queue, the key events or the port's scan codes.
#include "errors/errors.h"
#include "input/keyboard.h"
#include "input/private/keyboard_state.h"

// Program thread: only the reading ends move, so the handlers may keep writing meanwhile.
void clear_key_buffers(int32_t which, int32_t passed) {
    if (pending_error) return;
    if (passed && (which < 1 || which > 3)) {
        runtime_error(5);
        return;
    }
    if (!passed || which == 1) key_queue_clear();
    if (!passed || which == 2) key_event_reset();
    if (!passed || which == 3) scan_code_reset();
}
