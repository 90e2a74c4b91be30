// Process start-up: the runtime's tables in a fixed order, then the threads and the window.
#include "console/console.h"
#include "display/fonts.h"
#include "display/frame_pool.h"
#include "display/mouse.h"
#include "display/renderer.h"
#include "files/files.h"
#include "frontend/frontend.h"
#include "host/control.h"
#include "host/host.h"
#include "host/low_memory.h"
#include "host/private/display_loss.h"
#include "host/private/frontend_select.h"
#include "host/private/threads.h"
#include "input/keyboard.h"
#include "platform/platform.h"
#include "strings/strings.h"

namespace {

// Carries the routine to the program thread, since start_named_thread is given a function that
// takes no arguments.
TranslatedRoutine translated_routine = nullptr;
void run_translated_routine() { program_thread_main(translated_routine); }

}  // namespace

int run_program(int argc, char** argv, TranslatedRoutine routine) {
    set_extended_precision();
    // Before the display check opens the first X connection.
    install_display_loss_handler();
    // argc goes in by address, so build_command_line and frontend->run below work with the count
    // as select_frontend leaves it.
    const Frontend* frontend = select_frontend(&argc, argv);
    frame_pool_init();
    renderer_init();
    mouse_init();
    fonts_and_palettes_init();
    files_init();
    low_memory_clear();
    strings_init();
    change_to_executable_folder(executable_path().c_str());
    build_command_line(argc, argv);
    // Must come before the refresh thread starts: each of its passes subtracts this base to get
    // the BIOS tick count.
    take_timer_base();
    keyboard_init();
    if (frontend->reads_desktop_keyboard) sync_keyboard_at_start_up();
    console_init();
    if (frontend->open) frontend->open();

    install_shutdown_signals();
    // Stored before the thread is created, because run_translated_routine reads it there without a
    // lock.
    translated_routine = routine;
    start_named_thread(run_translated_routine, "program");
    start_named_thread(timer_thread_main, "timer");
    display_started.store(1, std::memory_order_release);
    // Its first pass may already present a frame through the current frontend, so the tables and
    // the frontend's open step come first.
    start_named_thread(refresh_thread_main, "refresh");
    if (frontend->reads_desktop_keyboard) watch_lock_keys();
    frontend->run(argc, argv);
    return 0;
}
