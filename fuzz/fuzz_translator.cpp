// The BASIC translator on any bytes: it never crashes or hangs, every failure has a message
// with a place, and what it writes is C++ the compiler takes (checked for a sample of the
// inputs, at most one a second, since each check starts the compiler).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "translator/translate.h"

namespace {

bool compiles(const std::string& cpp) {
    const std::string path = "/tmp/fuzz_translator_" + std::to_string(getpid()) + ".cpp";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return true;
    std::fwrite(cpp.data(), 1, cpp.size(), f);
    std::fclose(f);
    const std::string command = "c++ -std=c++20 -Wall -Wextra -Werror -fsyntax-only -I" KELDORA_SOURCE_DIR
                                " " + path + " 2>/tmp/fuzz_translator_errors.txt";
    const bool ok = std::system(command.c_str()) == 0;
    std::remove(path.c_str());
    return ok;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string source(reinterpret_cast<const char*>(data), size);
    basic::Translation t = basic::translate("fuzz.bas", source);
    if (!t.ok) {
        bool has_error = false;
        for (const basic::Diagnostic& d : t.diagnostics) {
            if (d.at.line < 1 || d.at.column < 1 || d.message.empty()) std::abort();
            has_error |= !d.warning;
        }
        if (!has_error || !t.cpp.empty()) std::abort();
        return 0;
    }
    static auto last_check = std::chrono::steady_clock::time_point{};
    const auto now = std::chrono::steady_clock::now();
    if (now - last_check > std::chrono::seconds(1)) {
        last_check = now;
        if (!compiles(t.cpp)) {
            std::fputs(t.cpp.c_str(), stderr);
            std::abort();
        }
    }
    return 0;
}
