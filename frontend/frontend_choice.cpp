// Choosing the front-end from the command line, the environment and what the machine offers.
#include <cstring>

#include "frontend/frontend.h"

namespace {

// Automatic here means that the argument is not a front-end choice. That includes --final-screen,
// so the caller must test for that one before it treats Automatic as the end of the options.
FrontendRequest option_request(const char* arg) {
    if (std::strcmp(arg, "--window") == 0) return FrontendRequest::Window;
    if (std::strcmp(arg, "--terminal") == 0) return FrontendRequest::Terminal;
    if (std::strcmp(arg, "--help") == 0) return FrontendRequest::Help;
    return FrontendRequest::Automatic;
}

const Frontend* chosen = nullptr;

}  // namespace

FrontendOptions take_frontend_options(int* argc, char** argv) {
    FrontendOptions options;
    int taken = 0;
    for (int i = 1; i < *argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0) {
            ++taken;
            break;
        }
        const FrontendRequest found = option_request(argv[i]);
        if (std::strcmp(argv[i], "--final-screen") == 0) {
            options.final_screen = true;
        } else if (found == FrontendRequest::Automatic) {
            // The first unknown argument ends the scan and is not counted, so a later --window
            // belongs to the program.
            break;
        } else if (options.request != FrontendRequest::Help) {
            options.request = found;
        }
        ++taken;
    }
    // The old argc is needed here, so it shrinks only afterwards. With keldora --window -- A,
    // taken is 2: A moves to index 1, the null to index 2, and argc drops from 4 to 2.
    for (int i = 1 + taken; i <= *argc; ++i) argv[i - taken] = argv[i];  // argv[argc] is null
    *argc -= taken;
    return options;
}

// The match is exact and case-sensitive, so Window with a capital gives Bad.
FrontendRequest frontend_request_from_environment(const char* value) {
    if (!value || !*value) return FrontendRequest::Automatic;
    if (std::strcmp(value, "window") == 0) return FrontendRequest::Window;
    if (std::strcmp(value, "terminal") == 0) return FrontendRequest::Terminal;
    return FrontendRequest::Bad;
}

// A request for the window is returned without looking at display_opens, while one for the
// terminal still needs a terminal. Values other than these two take the automatic path, so Help
// and Bad must be dealt with before the call.
FrontendKind choose_frontend(FrontendRequest request, bool display_opens, bool stdio_is_tty) {
    if (request == FrontendRequest::Window) return FrontendKind::Window;
    if (request == FrontendRequest::Terminal) {
        return stdio_is_tty ? FrontendKind::Terminal : FrontendKind::Neither;
    }
    if (display_opens) return FrontendKind::Window;
    return stdio_is_tty ? FrontendKind::Terminal : FrontendKind::Neither;
}

std::string frontend_usage(const char* program) {
    std::string text = "Usage: ";
    text += program ? program : "keldora";
    text +=
        " [--window | --terminal] [--final-screen] [--help] [--] [program arguments]\n"
        "  --window        play in an X window (the default when a display opens)\n"
        "  --terminal      play in this terminal (the default without a display)\n"
        "  --final-screen  in a terminal, print the last page as plain text after the end\n"
        "  --help          show this text\n"
        "KELDORA_FRONTEND=window or =terminal chooses the same way; an option wins over it.\n"
        "These options are read only before the program's own arguments and never reach\n"
        "COMMAND$; \"--\" ends them.\n";
    return text;
}

void set_frontend(const Frontend* frontend) { chosen = frontend; }
// There is no null test, so set_frontend must have run first with a table that outlives its
// readers: only the pointer is kept.
const Frontend& current_frontend() { return *chosen; }
