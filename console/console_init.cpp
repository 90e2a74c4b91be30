// The console's start-up state: image table, output switches and the first 80 x 25 screen.
#include "console/console.h"
#include "console/private/console_state.h"
#include "console/private/image_store.h"

void console_init() {
    images_init();
    control_chars_off = 0;
    raw_print = 0;
    printer_reset();
    key_line_wanted = key_line_shown = key_line_redraw = 0;
    width_request[0] = width_request[1] = width_request[2] = -1;
    default_screen_pending = 0;
    build_start_screen();
    default_screen_pending = 1;
}
