// Shows one native message box chosen by the command line and exits with the answer:
//   message_box_demo ok|yesno system|application CAPTION TEXT [owner]
// Exit codes: 10 OK, 11 Yes, 12 No, 13 the box failed, 2 bad arguments. With "owner" the box
// is owned by a plain window titled "Message box owner", as the game's window owns its boxes.
#include <X11/Xlib.h>

#include <cstring>

#include "platform/platform.h"

namespace {

constexpr int kBadArguments = 2;
constexpr int kFirstAnswerCode = 10;

// A mapped window to own the box; its connection stays open while the box is shown.
Display* open_owner_window() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return nullptr;
    const int screen = DefaultScreen(display);
    const Window window =
        XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, 320, 200, 0,
                            BlackPixel(display, screen), WhitePixel(display, screen));
    XStoreName(display, window, "Message box owner");
    XMapWindow(display, window);
    XSync(display, False);
    set_message_box_owner(window);
    return display;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5 || argc > 6) return kBadArguments;
    const bool yes_no = std::strcmp(argv[1], "yesno") == 0;
    const bool system = std::strcmp(argv[2], "system") == 0;
    const bool owned = argc == 6 && std::strcmp(argv[5], "owner") == 0;
    Display* owner = owned ? open_owner_window() : nullptr;
    if (owned && !owner) return kBadArguments;
    const MessageBoxAnswer answer = native_message_box(
        argv[4], argv[3], yes_no ? MessageBoxButtons::YesNo : MessageBoxButtons::Ok,
        system ? MessageBoxModality::System : MessageBoxModality::Application);
    if (owner) XCloseDisplay(owner);
    return kFirstAnswerCode + static_cast<int>(answer);
}
