// Front-ends: where the picture goes and where the keys come from (the window, a terminal, or
// plain text lines on standard output with keys from standard input).
#pragma once

#include <string>

// What a front-end does for the host. Nothing above this table knows which one runs.
struct Frontend {
    void (*open)();                      // main thread, before the threads start; may be null
    void (*run)(int argc, char** argv);  // main thread for good, never returns: keys, events
    void (*present)();                   // refresh thread, each frame cycle with auto display on
    bool reads_desktop_keyboard;         // lock keys and modifiers come from the X desktop
};

enum class FrontendKind { Window, Terminal, Plain, Neither };
// What the command line or the environment asks for.
enum class FrontendRequest { Automatic, Window, Terminal, Plain, Help, Bad };

struct FrontendOptions {
    FrontendRequest request = FrontendRequest::Automatic;  // the last of them wins; Help wins
    bool final_screen = false;  // --final-screen: print the last page after a terminal game
    std::string transcript;     // --transcript FILE: the plain transcript written there too
    std::string error;          // what was wrong with the options (request Bad)
};
// Takes the runtime's own options (--window, --terminal, --plain, --final-screen, --transcript
// FILE, --help) from the start of argv, up to the first other argument or "--" (itself taken
// too), so COMMAND$ never sees them; argc shrinks to match.
FrontendOptions take_frontend_options(int* argc, char** argv);
// KELDORA_FRONTEND=window|terminal|plain; Automatic when unset or empty, Bad for another value.
FrontendRequest frontend_request_from_environment(const char* value);
// What the machine offers: an X display that opens, standard input and output that are both
// terminals, and a TERM that names a terminal able to address its cursor.
struct FrontendMachine {
    bool display_opens = false;
    bool stdio_is_tty = false;
    bool term_addresses_cursor = false;
};
// The choice: a request wins (a terminal only where there is one, else Neither); otherwise the
// window when a display opens, the terminal when standard input and output are terminals of a
// known type with cursor addressing, else plain text.
FrontendKind choose_frontend(FrontendRequest request, const FrontendMachine& machine);

// The usage text printed by --help.
std::string frontend_usage(const char* program);
// The one-line message for Neither: a terminal asked for where there is none.
inline constexpr const char* kNoFrontendMessage =
    "keldora: --terminal asks for a terminal, but standard input or output is not a terminal; "
    "--plain plays through pipes and files";

// The front-end start-up chose, and its choice. Written once by start-up; read by the threads.
void set_frontend(const Frontend* frontend);
const Frontend& current_frontend();
