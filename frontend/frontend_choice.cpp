// Choosing the front-end from the command line, the environment and what the machine offers.
#include <cstring>

#include "frontend/frontend.h"

namespace {

// Turns the leading arguments or an environment value into a request, and a request plus the
// machine's abilities into a kind of front-end. Parsing edits argv in place and reports errors in
// its result; the choice itself reads nothing but its arguments. The only shared state is one
// pointer, which must be set before current_frontend is called.
FrontendRequest option_request(const char* arg) {
    if (std::strcmp(arg, "--window") == 0) return FrontendRequest::Window;
    if (std::strcmp(arg, "--terminal") == 0) return FrontendRequest::Terminal;
    if (std::strcmp(arg, "--plain") == 0) return FrontendRequest::Plain;
    if (std::strcmp(arg, "--help") == 0) return FrontendRequest::Help;
    return FrontendRequest::Automatic;
}

// Not owned: the table it points to must outlive every use.
const Frontend* chosen = nullptr;

}  // namespace

// Counts the leading arguments it recognises in `taken`, then closes the gap behind argv[0]. An
// unknown argument, -display included, ends the scan and stays.
FrontendOptions take_frontend_options(int* argc, char** argv) {
    FrontendOptions options;
    int taken = 0;
    for (int i = 1; i < *argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0) {
            ++taken;
            break;
        }
        // Automatic here means "no request option", so the other options are tested before that
        // result ends the scan.
        const FrontendRequest found = option_request(argv[i]);
        if (std::strcmp(argv[i], "--final-screen") == 0) {
            options.final_screen = true;
        } else if (std::strncmp(argv[i], "--transcript=", 13) == 0) {
            options.transcript = argv[i] + 13;
            if (options.transcript.empty()) options.error = "--transcript needs a file name";
        } else if (std::strcmp(argv[i], "--transcript") == 0) {
            if (i + 1 >= *argc) {
                options.error = "--transcript needs a file name";
            } else {
                // The next argument is the file name whatever it looks like; both count as taken,
                // here and at the loop's end.
                options.transcript = argv[++i];
                ++taken;
            }
        } else if (found == FrontendRequest::Automatic) {
            break;
        } else if (options.request != FrontendRequest::Help) {
            options.request = found;
        }
        ++taken;
    }
    // With {prog, --plain, --transcript, t.txt, x}, taken is 3: x moves to index 1, the null to
    // index 2, and argc becomes 2.
    for (int i = 1 + taken; i <= *argc; ++i) argv[i - taken] = argv[i];  // argv[argc] is null
    *argc -= taken;
    // Help outranks an error, so the usage can still be shown.
    if (!options.error.empty() && options.request != FrontendRequest::Help) {
        options.request = FrontendRequest::Bad;
    }
    return options;
}

FrontendRequest frontend_request_from_environment(const char* value) {
    if (!value || !*value) return FrontendRequest::Automatic;
    if (std::strcmp(value, "window") == 0) return FrontendRequest::Window;
    if (std::strcmp(value, "terminal") == 0) return FrontendRequest::Terminal;
    if (std::strcmp(value, "plain") == 0) return FrontendRequest::Plain;
    return FrontendRequest::Bad;
}

// Automatic, and any other value without a case, falls through to detection. An explicit Terminal
// skips the cursor test: on a terminal without cursor addressing and with no display, Automatic
// gives Plain but Terminal gives Terminal.
FrontendKind choose_frontend(FrontendRequest request, const FrontendMachine& machine) {
    switch (request) {
        case FrontendRequest::Window:
            return FrontendKind::Window;
        case FrontendRequest::Plain:
            return FrontendKind::Plain;
        case FrontendRequest::Terminal:
            return machine.stdio_is_tty ? FrontendKind::Terminal : FrontendKind::Neither;
        default:
            break;
    }
    if (machine.display_opens) return FrontendKind::Window;
    if (machine.stdio_is_tty && machine.term_addresses_cursor) return FrontendKind::Terminal;
    return FrontendKind::Plain;
}

std::string frontend_usage(const char* program) {
    std::string text = "Usage: ";
    text += program ? program : "keldora";
    text +=
        " [--window | --terminal | --plain] [--transcript FILE] [--final-screen] [--help]\n"
        "       [-display NAME] [--] [program arguments]\n"
        "  --window           play in an X window (the default when a display opens)\n"
        "  --terminal         play in this terminal (the default without a display)\n"
        "  --plain            plain text lines on standard output, keys from standard input\n"
        "                     (the default without a display or a terminal that can address\n"
        "                     its cursor: a pipe, a script, TERM=dumb)\n"
        "  --transcript FILE  also write the plain text of the game to FILE\n"
        "  --final-screen     in a terminal, print the last page as plain text after the end\n"
        "  --help             show this text\n"
        "  -display NAME      the X display for the window (else $DISPLAY)\n"
        "KELDORA_FRONTEND=window, =terminal or =plain chooses the same way; an option wins.\n"
        "These options are read only before the program's own arguments and never reach\n"
        "COMMAND$; \"--\" ends them.\n";
    return text;
}

void set_frontend(const Frontend* frontend) { chosen = frontend; }
// Dereferences without a check, so a non-null set_frontend must come first.
const Frontend& current_frontend() { return *chosen; }
