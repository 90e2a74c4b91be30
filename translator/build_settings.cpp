// The runtime's place for builds: installed beside the program, or the build tree.
#include "translator/build_settings.h"

#include <unistd.h>

#include <filesystem>
#include <sstream>

namespace basic {

namespace {

// Finds the headers, library, compiler and link flags that a build needs. build_settings takes the
// folder above the running program's own as the prefix and uses the installed files if both
// library and headers are there; otherwise it uses the paths compiled in.
std::filesystem::path own_folder() {
    char path[4096];
    // readlink writes no terminating zero, so one byte is kept back for it.
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return {};
    path[n] = 0;
    return std::filesystem::path(path).parent_path();
}

std::vector<std::string> split(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string word;
    while (in >> word) out.push_back(word);
    return out;
}

}  // namespace

BuildSettings build_settings() {
    BuildSettings s;
    s.compiler = KELDORA_BASIC_COMPILER;
    s.link_flags = split(KELDORA_BASIC_LINK_FLAGS);
    // Installed: <prefix>/bin/keldora-basic, <prefix>/include/keldora, <prefix>/lib/...
    const std::filesystem::path prefix = own_folder().parent_path();
    const std::filesystem::path installed = prefix / "lib" / "keldora" / "libkeldora-runtime.a";
    std::error_code ec;
    // The error_code overload reports a failed lookup as false instead of throwing, which leads to
    // the build tree's paths.
    if (std::filesystem::exists(installed, ec) && std::filesystem::exists(prefix / "include" / "keldora", ec)) {
        s.include_dir = (prefix / "include" / "keldora").string();
        s.library = installed.string();
    } else {
        s.include_dir = KELDORA_BASIC_SOURCE_DIR;
        s.library = KELDORA_BASIC_LIBRARY;
    }
    // A CXX that is set but empty leaves the compiled-in compiler in place.
    if (const char* cxx = std::getenv("CXX"); cxx && *cxx) s.compiler = cxx;
    return s;
}

}  // namespace basic
