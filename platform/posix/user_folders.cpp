// The desktop's folders for the user's files, as xdg-user-dirs records them.
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/platform.h"

namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool is_folder(const std::string& path) {
    struct stat info{};
    return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// A line XDG_PICTURES_DIR="$HOME/Pictures": the quoted path, with a leading $HOME expanded.
std::string picture_line_path(const std::string& line, const std::string& home) {
    const std::string key = "XDG_PICTURES_DIR=\"";
    // The key ends in the opening quote, so the extra character in the size check keeps a line
    // that stops there from using that quote as its closing one.
    if (line.rfind(key, 0) != 0 || line.size() < key.size() + 1 || line.back() != '"') return "";
    std::string path = line.substr(key.size(), line.size() - key.size() - 1);
    // With home "/home/u", "$HOME/Pictures" loses its first 5 characters and becomes
    // "/home/u/Pictures".
    if (path.rfind("$HOME", 0) == 0) path = home + path.substr(5);
    return path.empty() || path[0] != '/' ? "" : path;
}

}  // namespace

std::string pictures_folder() {
    const std::string home = environment("HOME");
    std::string config = environment("XDG_CONFIG_HOME");
    if (config.empty() && !home.empty()) config = home + "/.config";
    std::ifstream dirs(config + "/user-dirs.dirs");
    std::string line, found;
    while (std::getline(dirs, line)) {
        // The last usable line wins; a later malformed one leaves the earlier path standing.
        if (std::string path = picture_line_path(line, home); !path.empty()) found = path;
    }
    // When the file cannot be opened, the loop never runs and found stays empty, which is_folder
    // rejects.
    return is_folder(found) ? found : "";
}
