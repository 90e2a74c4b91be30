// LINE INPUT # and INPUT # of strings: text items read byte by byte.
#include <string>

#include "errors/errors.h"
#include "files/files.h"
#include "files/private/file_records.h"
#include "files/private/read_ahead.h"
#include "strings/strings.h"

namespace {

constexpr size_t kMaxStringBytes = 0x7FFFFFFF;

bool is_line_end(int32_t b) { return b == 13 || b == 10; }

// file_read_char with the held byte taken here, without a call.
int32_t read_char(int32_t slot) {
    uint8_t byte = 0;
    if (static_cast<size_t>(slot) < file_buffers.size() && read_ahead_byte(slot, &byte)) {
        if (byte != 26) return byte;
        --file_records[static_cast<size_t>(slot)].byte_position;  // Ctrl+Z: the full path
    }
    return file_read_char(slot);
}

// file_skip_line_end with the held bytes taken here: CR LF and LF CR are one line end, and the
// byte after it is read and stepped back over, so that it stays for the next read.
int32_t skip_line_end(int32_t slot, int32_t b) {
    int32_t c = read_char(slot);
    if (c < 0) return c;
    if ((b == 13 && c == 10) || (b == 10 && c == 13)) {
        c = read_char(slot);
        if (c < 0) return c;
    }
    --file_records[static_cast<size_t>(slot)].byte_position;  // c was read: the position is past it
    return 0;
}

void assign_bytes(string_desc* target, const std::string& bytes) {
    string_assign(target, string_from_bytes(bytes.data(), static_cast<int32_t>(bytes.size())));
}

// The readable slot of a LINE INPUT #; BINARY uses the same text reader.
int32_t line_input_slot(int32_t number) {
    int32_t slot = -1;
    file_record* record = open_file_record(number, &slot);
    if (!record) return -1;
    if (!record->can_read) return runtime_error(75), -1;
    // A serial port reads text in every mode, RANDOM (its usual one) too.
    if (record->file_mode != kModeInput && record->file_mode != kModeBinary && !record->com_port) {
        return runtime_error(54), -1;
    }
    read_ahead_statement_start(slot);
    return slot;
}

}  // namespace

// LINE INPUT #n, var$: one line without its line end.
void file_line_input(int32_t number, string_desc* target) {
    const int32_t slot = line_input_slot(number);
    if (slot < 0) return;
    static std::string line;  // keeps its capacity from line to line
    line.clear();
    int32_t b = read_char(slot);
    if (b == -2) return;
    if (b == -1) {
        string_assign(target, empty_string);
        return runtime_error(62);
    }
    while (b >= 0 && !is_line_end(b)) {
        if (line.size() == kMaxStringBytes) return runtime_error(14);
        line.push_back(static_cast<char>(b));
        // The bytes read ahead up to the next line end or Ctrl+Z, in one step.
        const uint8_t* run = nullptr;
        const size_t length = read_ahead_text_run(slot, &run, kMaxStringBytes - line.size());
        line.append(reinterpret_cast<const char*>(run), length);
        b = read_char(slot);
    }
    if (b == -2) return;
    if (b >= 0 && skip_line_end(slot, b) == -2) return;
    assign_bytes(target, line);
}

// INPUT #n, var$: leading spaces skipped; a quoted item runs to its closing quote, any other
// to the next comma or line end with its trailing spaces dropped.
void file_input_string(int32_t number, string_desc* target) {
    const int32_t slot = file_input_slot(number);
    if (slot < 0) return;
    int32_t b = file_read_char(slot);
    while (b == ' ') b = file_read_char(slot);
    if (b == -2) return;
    if (b == -1) return runtime_error(62);
    std::string item;
    if (b == '"') {
        for (b = file_read_char(slot); b >= 0 && b != '"'; b = file_read_char(slot)) {
            if (item.size() == kMaxStringBytes) return runtime_error(14);
            item.push_back(static_cast<char>(b));
        }
        if (b == -2) return;
        if (b == '"') b = file_read_char(slot);
    } else {
        for (; b >= 0 && b != ',' && !is_line_end(b); b = file_read_char(slot)) {
            if (item.size() == kMaxStringBytes) return runtime_error(14);
            item.push_back(static_cast<char>(b));
        }
        if (b == -2) return;
        while (!item.empty() && item.back() == ' ') item.pop_back();
    }
    file_skip_separator(slot, b);
    if (!pending_error) assign_bytes(target, item);
}
