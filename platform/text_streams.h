// Standard input and output as byte streams, and files written alongside: what the plain
// front-end and the transcript need from the operating system.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

bool standard_input_is_terminal();
bool standard_output_is_terminal();
bool standard_error_is_terminal();
// Reads what standard input has, up to size bytes, waiting for some; 0 at its end or on an
// error other than an interruption.
size_t read_standard_input(char* buffer, size_t size);
// Write every byte; false when the stream or file is gone (closed, broken pipe, disk full).
bool write_standard_output(std::string_view bytes);
bool write_standard_error(std::string_view bytes);
// A file created (or emptied) for writing; -1 and the reason in *error when it cannot be.
int open_output_file(const char* path, std::string* error);
bool write_output_file(int file, std::string_view bytes);
// A write to a closed pipe fails instead of ending the process. Start-up.
void ignore_broken_pipe();
// Standard input's terminal hands over each key as it is typed, without echo (the program
// echoes what it takes) and with Ctrl+C still a signal; false when it is not a terminal. The
// mode is given back by restore_standard_input_mode and by the process exit.
bool standard_input_keys_one_by_one();
void restore_standard_input_mode();
// Whether the terminal type names a terminal with cursor addressing in the terminfo
// database: false for an unset, "dumb" or unknown type.
bool terminal_type_addresses_cursor(const char* term);
