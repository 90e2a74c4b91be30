// The standard streams and output files on Windows, for the plain-text front-end and the
// transcript: Win32 handles written whole, a console's input read as it comes.
#include <windows.h>
#include <io.h>

#include <string>
#include <string_view>

#include "platform/text_streams.h"

namespace {

bool is_console(DWORD which) {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(which), &mode) != 0;
}

bool write_all(HANDLE handle, std::string_view bytes) {
    if (!handle || handle == INVALID_HANDLE_VALUE) return false;
    while (!bytes.empty()) {
        DWORD written = 0;
        const DWORD chunk = bytes.size() > (1u << 30) ? (1u << 30) : static_cast<DWORD>(bytes.size());
        if (!WriteFile(handle, bytes.data(), chunk, &written, nullptr) || written == 0) return false;
        bytes.remove_prefix(written);
    }
    return true;
}

// The console's mode before standard_input_keys_one_by_one changed it; written once there.
DWORD saved_input_mode = 0;
bool input_mode_saved = false;

}  // namespace

bool standard_input_is_terminal() { return is_console(STD_INPUT_HANDLE); }
bool standard_output_is_terminal() { return is_console(STD_OUTPUT_HANDLE); }
bool standard_error_is_terminal() { return is_console(STD_ERROR_HANDLE); }

size_t read_standard_input(char* buffer, size_t size) {
    DWORD got = 0;
    const DWORD chunk = size > (1u << 30) ? (1u << 30) : static_cast<DWORD>(size);
    if (!ReadFile(GetStdHandle(STD_INPUT_HANDLE), buffer, chunk, &got, nullptr)) return 0;
    return got;
}

bool write_standard_output(std::string_view bytes) { return write_all(GetStdHandle(STD_OUTPUT_HANDLE), bytes); }
bool write_standard_error(std::string_view bytes) { return write_all(GetStdHandle(STD_ERROR_HANDLE), bytes); }

int open_output_file(const char* path, std::string* error) {
    HANDLE file = CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        if (error) *error = "cannot create the file (Windows error " + std::to_string(GetLastError()) + ")";
        return -1;
    }
    return static_cast<int>(reinterpret_cast<intptr_t>(file));
}

bool write_output_file(int file, std::string_view bytes) {
    return write_all(reinterpret_cast<HANDLE>(static_cast<intptr_t>(file)), bytes);
}

// A write to a closed pipe fails on Windows anyway; no signal ends the process.
void ignore_broken_pipe() {}

bool standard_input_keys_one_by_one() {
    HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode = 0;
    if (!GetConsoleMode(input, &mode)) return false;
    if (!input_mode_saved) saved_input_mode = mode, input_mode_saved = true;
    // No line editing and no echo; Ctrl+C stays the console's signal.
    return SetConsoleMode(input, (mode & ~(ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT)) |
                                     ENABLE_PROCESSED_INPUT) != 0;
}

void restore_standard_input_mode() {
    if (input_mode_saved) SetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), saved_input_mode);
}

// No terminfo on Windows: the terminal front-end is not there, so no TERM addresses a cursor.
bool terminal_type_addresses_cursor(const char*) { return false; }
