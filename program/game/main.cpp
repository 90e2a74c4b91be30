// The KELDORA executable: the runtime's host running the game's routine.
#include <cstdio>
#include <cstring>

#include "host/host.h"
#include "program/keldora.h"

namespace {

const char* const kUsage =
    "Usage: keldora [-display NAME]\n"
    "Guess the three-digit number in 20 tries, in an 80 x 25 DOS-style text window.\n"
    "  -display NAME  the X display to open (default: $DISPLAY)\n"
    "  --help         show this text and exit\n"
    "  --version      show the version and exit\n"
    "Keys: Alt+Enter full screen, Pause pauses, Ctrl+Break or Alt+F4 stops.\n";

// The game reads no command line, so the two GNU options are answered here and never reach it.
bool answered_option(int argc, char** argv) {
    if (argc != 2) return false;
    if (std::strcmp(argv[1], "--version") == 0) {
        std::printf("keldora %s\n", KELDORA_VERSION);
        return true;
    }
    if (std::strcmp(argv[1], "--help") == 0) {
        std::fputs(kUsage, stdout);
        return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (answered_option(argc, argv)) return 0;
    return run_program(argc, argv, keldora_routine);
}
