// The pause handshake with the frame producer around a rebuild of the screen pages.
#include "console/private/screen_pause.h"

#include "display/frame_control.h"
#include "host/control.h"
#include "platform/platform.h"

bool pause_display_for_rebuild() {
    if (auto_display.load(std::memory_order_relaxed) == 0) return false;
    if (!display_started.load(std::memory_order_acquire)) return false;
    int32_t idle = 0;
    screen_change_state.compare_exchange_strong(idle, 1, std::memory_order_acq_rel);
    // The producer answers at its next call, which a sleeping refresh thread makes only once
    // woken. The shutdown sequence waits for this thread to park, so a shutdown while waiting
    // must not leave it spinning.
    note_page_changed();
    while (screen_change_state.load(std::memory_order_acquire) != 2) {
        if (exit_in_progress.load(std::memory_order_acquire)) halt_program_thread();
        sleep_ms(0);
    }
    return true;
}

void resume_display_after_rebuild(bool paused) {
    previous_frame_valid.store(false, std::memory_order_relaxed);
    if (paused) screen_change_state.store(0, std::memory_order_release);
}
