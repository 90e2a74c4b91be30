// Start-up's first step: without an X display the program says so in one line and ends.
#include <cstdio>
#include <cstring>

#include "host/host.h"
#include "platform/platform.h"

namespace {

// Gives the part of argv[0] after its last slash, so "/opt/bin/game" becomes "game"; a missing or
// empty argv[0] yields fixed words that still fit the message.
const char* program_name(int argc, char** argv) {
    if (argc < 1 || !argv[0] || !*argv[0]) return "the program";
    const char* slash = std::strrchr(argv[0], '/');
    return slash ? slash + 1 : argv[0];
}

}  // namespace

void require_x_display(int argc, char** argv) {
    const std::string name = x_display_name(argc, argv);
    // The only way back to the caller: past this point the process ends with code 1.
    if (x_display_reachable(name)) return;
    const char* program = program_name(argc, argv);
    // An empty name and one that fails to open are worded apart; ":5" reads as ":5" in quotes,
    // then "cannot be opened".
    const std::string why =
        name.empty() ? "none is set (DISPLAY is empty)" : "\"" + name + "\" cannot be opened";
    std::fprintf(stderr,
                 "%s needs an X display and %s: start it from a desktop, over `ssh -X`, or with "
                 "`xvfb-run %s`, or in a terminal to play there.\n",
                 program, why.c_str(), program);
    process_exit(1);
}
