// END: the "Press any key to continue" prompt on the last row and the way out of the process.
#include "console/console.h"
#include "display/frame_control.h"
#include "files/files.h"
#include "host/control.h"
#include "host/host.h"
#include "input/keyboard.h"
#include "platform/platform.h"
#include "strings/strings.h"

void end_program() {
    close_all_files();
    set_destination(get_display());
    const int32_t rows = image_rows(*destination_image);
    set_text_view(rows, rows, 3);
    print_text(empty_string, 1);
    print_text(string_from_text("Press any key to continue"), 0);
    const int32_t mark = temp_top;

    // Keys typed before the prompt appeared (such as the Enter of the last INPUT) do not count.
    while (string_release_temps(mark, string_not_equal(read_key(), string_from_text("")))) {
        sleep_ms(0);
    }
    auto_display.store(1, std::memory_order_release);
    note_page_changed();  // what was printed while frames were off shows now
    do {
        sleep_ms(100);
        if (exit_in_progress.load(std::memory_order_acquire)) halt_program_thread();
    } while (string_release_temps(mark, string_equal(read_key(), string_from_text(""))));

    request_stop();
    halt_program_thread();
}
