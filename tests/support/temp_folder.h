// Temporary folders and environment variables for tests that run on Linux and under Wine.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

// A new empty folder under the system's temporary folder, named prefix_ and random letters;
// its path with "/" separators, which Windows takes too. Empty when none could be made.
inline std::string make_temporary_folder(const std::string& prefix) {
    std::random_device random;
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = prefix + "_";
        for (int i = 0; i < 8; ++i) name += static_cast<char>('a' + random() % 26);
        std::error_code error;
        const std::filesystem::path folder = base / name;
        if (std::filesystem::create_directory(folder, error)) return folder.generic_string();
    }
    return {};
}

// Sets (or, with a null value, removes) a variable of this process's environment.
inline void set_environment(const char* name, const char* value) {
#ifdef _WIN32
    _putenv_s(name, value ? value : "");
#else
    if (value) {
        setenv(name, value, 1);
    } else {
        unsetenv(name);
    }
#endif
}
