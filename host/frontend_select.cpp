// The two front-ends as the host sees them, and the choice between them at start-up.
#include "host/private/frontend_select.h"

#include <cstdio>
#include <cstdlib>

#include "display/frame_pool.h"
#include "display/fullscreen.h"
#include "frontend/frontend.h"
#include "host/host.h"
#include "host/private/threads.h"
#include "platform/platform.h"
#include "platform/window_hooks.h"
#include "terminal/terminal.h"

namespace {

// A finished frame, or a full-screen step the window has yet to make, wakes the window thread
// at once: it has no timer of its own.
void present_window_frame() {
    const bool finished = produce_display_frame();
    if (finished || fullscreen_request.load(std::memory_order_relaxed) != -1) {
        request_window_redraw();
    }
}

const Frontend window_frontend{nullptr, run_window, present_window_frame, true};
const Frontend terminal_frontend{terminal_open, run_terminal, terminal_present, false};

[[noreturn]] void refuse(const char* message) {
    std::fprintf(stderr, "%s\n", message);
    std::exit(1);
}

}  // namespace

const Frontend* select_frontend(int* argc, char** argv) {
    const FrontendOptions options = take_frontend_options(argc, argv);
    FrontendRequest request = options.request;
    if (request == FrontendRequest::Help) {
        std::fputs(frontend_usage(argv[0]).c_str(), stdout);
        std::exit(0);
    }
    if (request == FrontendRequest::Automatic) {
        request = frontend_request_from_environment(std::getenv("KELDORA_FRONTEND"));
        if (request == FrontendRequest::Bad) {
            refuse("keldora: KELDORA_FRONTEND must be \"window\" or \"terminal\"");
        }
    }
    const bool tty = standard_streams_are_terminal();
    // Honours "-display NAME" as the window will.
    const bool display =
        request == FrontendRequest::Automatic && x_display_reachable(x_display_name(*argc, argv));
    switch (choose_frontend(request, display, tty)) {
        case FrontendKind::Window:
            require_x_display(*argc,
                              argv);  // a forced window without a display says how to get one
            set_frontend(&window_frontend);
            break;
        case FrontendKind::Terminal:
            set_frontend(&terminal_frontend);
            set_final_screen_copy(options.final_screen);
            break;
        case FrontendKind::Neither:
            if (request != FrontendRequest::Terminal) require_x_display(*argc, argv);
            refuse(kNoFrontendMessage);
    }
    return &current_frontend();
}
