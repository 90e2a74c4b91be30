// The pause around a rebuild of the screen pages: no other thread reads a page meanwhile.
#include "console/private/screen_pause.h"

#include "display/frame_control.h"
#include "host/control.h"
#include "platform/platform.h"

bool pause_display_for_rebuild() {
    if (!display_started.load(std::memory_order_acquire)) return false;
    // Whether frames are automatic does not matter: the refresh thread's blink check and the
    // terminal's key echo read pages either way, and auto_display may change under them.
    screen_change_state.store(1, std::memory_order_seq_cst);
    // Readers never wait, so the longest wait here is one frame's reading. The shutdown
    // sequence waits for this thread to park, so a shutdown while waiting must not leave it
    // spinning.
    while (page_readers.load(std::memory_order_seq_cst) != 0) {
        if (exit_in_progress.load(std::memory_order_acquire)) halt_program_thread();
        sleep_ms(0);
    }
    screen_change_state.store(2, std::memory_order_relaxed);
    return true;
}

void resume_display_after_rebuild(bool paused) {
    previous_frame_valid.store(false, std::memory_order_relaxed);
    if (paused) screen_change_state.store(0, std::memory_order_release);
}
