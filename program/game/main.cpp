// The KELDORA executable: the runtime's host running the game's routine.
#include <cstdio>
#include <cstring>

#include "frontend/frontend.h"
#include "host/host.h"
#include "program/keldora.h"

namespace {

// Follows the front-end options' usage text.
const char* const kGameUsage =
    "  --version          show the version and exit\n"
    "Guess the three-digit number in 20 tries, on an 80 x 25 DOS-style text screen.\n"
    "Keys: Alt+Enter full screen, Pause pauses, Ctrl+Break or Alt+F4 stops.\n";

// The game reads no command line, so the two GNU options are answered here and never reach it.
bool answered_option(int argc, char** argv) {
    if (argc != 2) return false;
    if (std::strcmp(argv[1], "--version") == 0) {
        std::printf("keldora %s\n", KELDORA_VERSION);
        return true;
    }
    if (std::strcmp(argv[1], "--help") == 0) {
        std::fputs(frontend_usage("keldora").c_str(), stdout);
        std::fputs(kGameUsage, stdout);
        return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (answered_option(argc, argv)) return 0;
    return run_program(argc, argv, keldora_routine);
}
