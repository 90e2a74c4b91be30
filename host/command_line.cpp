// COMMAND$ and the move to the executable's folder at start-up.
#include <string>

#include "host/control.h"
#include "host/host.h"
#include "platform/platform.h"
#include "strings/strings.h"

// The folder is the path up to its last '\' or '/' (cut before it) or ':' (cut after it, so
// that a drive designator stays). A path with none of them fails the change, which is ignored.
void change_to_executable_folder(const char* executable_path) {
    std::string path = executable_path ? executable_path : "";
    for (size_t i = path.size(); i-- > 0;) {
        char c = path[i];
        if (c == '\\' || c == '/') {
            path.resize(i);
            break;
        }
        if (c == ':') {
            path.resize(i + 1);
            break;
        }
    }
    change_directory(path);
}

void build_command_line(int argc, char** argv) {
    std::string text;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) text += ' ';
        text += argv[i];
    }
    command_line = string_new(0, false);
    string_assign(command_line, string_from_bytes(text.data(), static_cast<int32_t>(text.size())));
}
