// Finding and trying the X display before start-up, so that a missing one can be told plainly.
#include <X11/Xlib.h>

#include <cstdlib>
#include <cstring>

#include "platform/platform.h"

std::string x_display_name(int argc, char** argv) {
    // freeglut takes "-display name" from the command line before $DISPLAY.
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "-display") == 0) return argv[i + 1];
    }
    const char* from_environment = std::getenv("DISPLAY");
    return from_environment ? from_environment : "";
}

bool x_display_reachable(const std::string& name) {
    if (name.empty()) return false;
    Display* display = XOpenDisplay(name.c_str());
    if (!display) return false;
    XCloseDisplay(display);
    return true;
}
