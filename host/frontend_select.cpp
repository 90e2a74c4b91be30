// The three front-ends as the host sees them, the choice between them at start-up, and the
// transcript file that any of them may write.
#include "host/private/frontend_select.h"

#include <cstdio>
#include <cstdlib>

#include "display/frame_pool.h"
#include "display/fullscreen.h"
#include "frontend/frontend.h"
#include "host/host.h"
#include "host/private/threads.h"
#include "plain/plain.h"
#include "platform/platform.h"
#include "platform/text_streams.h"
#include "platform/window_hooks.h"
#include "terminal/terminal.h"
#include "transcript/transcript.h"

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
const Frontend plain_frontend{plain_open, run_plain, plain_present, false};

[[noreturn]] void refuse(const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
    std::exit(1);
}

// The transcript file, opened at start-up; -1 when none.
int transcript_file = -1;

bool write_transcript_file(std::string_view bytes) {
    return write_output_file(transcript_file, bytes);
}

void transcript_file_gone() {
    write_standard_error("keldora: the transcript file cannot be written any more\n");
}

void open_transcript_file(const std::string& path) {
    std::string why;
    transcript_file = open_output_file(path.c_str(), &why);
    if (transcript_file < 0)
        refuse("keldora: cannot write the transcript \"" + path + "\": " + why);
    transcript_add_sink(write_transcript_file, transcript_file_gone);
    transcript_start();
    set_exit_cleanup(transcript_finish);
}

}  // namespace

const Frontend* select_frontend(int* argc, char** argv) {
    const FrontendOptions options = take_frontend_options(argc, argv);
    FrontendRequest request = options.request;
    if (request == FrontendRequest::Bad) refuse("keldora: " + options.error);
    if (request == FrontendRequest::Help) {
        std::fputs(frontend_usage(argv[0]).c_str(), stdout);
        std::exit(0);
    }
    if (request == FrontendRequest::Automatic) {
        request = frontend_request_from_environment(std::getenv("KELDORA_FRONTEND"));
        if (request == FrontendRequest::Bad) {
            refuse("keldora: KELDORA_FRONTEND must be \"window\", \"terminal\" or \"plain\"");
        }
    }
    FrontendMachine machine;
    machine.stdio_is_tty = standard_streams_are_terminal();
    // Honours "-display NAME" as the window will.
    machine.display_opens =
        request == FrontendRequest::Automatic && x_display_reachable(x_display_name(*argc, argv));
    machine.term_addresses_cursor = terminal_type_addresses_cursor(std::getenv("TERM"));
    if (!options.transcript.empty()) open_transcript_file(options.transcript);
    switch (choose_frontend(request, machine)) {
        case FrontendKind::Window:
            require_x_display(*argc,
                              argv);  // a forced window without a display says how to get one
            set_frontend(&window_frontend);
            break;
        case FrontendKind::Terminal:
            set_frontend(&terminal_frontend);
            set_final_screen_copy(options.final_screen);
            break;
        case FrontendKind::Plain:
            set_frontend(&plain_frontend);
            break;
        case FrontendKind::Neither:
            if (request != FrontendRequest::Terminal) require_x_display(*argc, argv);
            refuse(kNoFrontendMessage);
    }
    return &current_frontend();
}
