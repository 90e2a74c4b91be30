// Explicit frame requests of the program: the display statement and the wait for a frame.
#include "display/frame_control.h"
#include "display/frame_pool.h"
#include "host/control.h"
#include "platform/platform.h"

namespace {

// The refresh thread stops producing once the shutdown has begun, so a wait for it must park
// the program thread instead of waiting for good.
void sleep_or_park() {
    if (exit_in_progress.load(std::memory_order_acquire)) halt_program_thread();
    sleep_ms(1);
}

}  // namespace

// _DISPLAY: shows the page now; from then on frames appear only on request.
void display_now() {
    if (screen_hidden.load(std::memory_order_relaxed)) return;
    if (auto_display.load(std::memory_order_acquire) == 0) {
        produce_display_frame();
        return;
    }
    auto_display.store(-1, std::memory_order_release);
    note_page_changed();
    while (auto_display.load(std::memory_order_acquire) != 0) sleep_or_park();
}

void wait_for_frame() {
    if (auto_display.load(std::memory_order_acquire) == 0) {
        produce_display_frame();
        return;
    }
    frame_produced.store(false, std::memory_order_release);
    note_page_changed();
    while (!frame_produced.load(std::memory_order_acquire)) sleep_or_park();
}
