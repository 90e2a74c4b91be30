// Front-ends: where the picture goes and where the keys come from (the window or a terminal).
#pragma once

#include <string>

// What a front-end does for the host. Nothing above this table knows which one runs.
struct Frontend {
    void (*open)();                      // main thread, before the threads start; may be null
    void (*run)(int argc, char** argv);  // main thread for good, never returns: keys, events
    void (*present)();                   // refresh thread, each frame cycle with auto display on
    bool reads_desktop_keyboard;         // lock keys and modifiers come from the X desktop
};

enum class FrontendKind { Window, Terminal, Neither };
// What the command line or the environment asks for.
enum class FrontendRequest { Automatic, Window, Terminal, Help, Bad };

struct FrontendOptions {
    FrontendRequest request = FrontendRequest::Automatic;  // the last of them wins; Help wins
    bool final_screen = false;  // --final-screen: print the last page after a terminal game
};
// Takes the runtime's own options (--window, --terminal, --final-screen, --help) from the start
// of argv, up to the first other argument or "--" (itself taken too), so COMMAND$ never sees
// them; argc shrinks to match.
FrontendOptions take_frontend_options(int* argc, char** argv);
// KELDORA_FRONTEND=window|terminal; Automatic when unset or empty, Bad for another value.
FrontendRequest frontend_request_from_environment(const char* value);
// The choice: a request wins; otherwise the window when a display opens, the terminal when
// standard input and output are terminals, else Neither.
FrontendKind choose_frontend(FrontendRequest request, bool display_opens, bool stdio_is_tty);

// The usage text printed by --help.
std::string frontend_usage(const char* program);
// The one-line message for Neither.
inline constexpr const char* kNoFrontendMessage =
    "keldora: no X display could be opened and standard input/output is not a terminal; "
    "run it on a desktop or in a terminal";

// The front-end start-up chose, and its choice. Written once by start-up; read by the threads.
void set_frontend(const Frontend* frontend);
const Frontend& current_frontend();
