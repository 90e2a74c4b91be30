// The character reader, line-end and separator skippers that INPUT # and LINE INPUT # use.
#include "errors/errors.h"
#include "files/files.h"
#include "files/private/file_records.h"
#include "files/private/read_ahead.h"

namespace {

// Both codes are negative, outside the byte range 0 to 255, so callers can stop on any value below
// zero. kRaised means the runtime error has already been reported.
constexpr int32_t kEnd = -1;
constexpr int32_t kRaised = -2;

void step_back(int32_t slot) {
    file_record& record = file_records[static_cast<size_t>(slot)];
    if (record.byte_position > 0) --record.byte_position;
}

bool is_line_end(int32_t b) { return b == 13 || b == 10; }

}  // namespace

int32_t file_read_char(int32_t slot) {
    uint8_t byte = 0;
    // The held byte at the position is what a read there would give; Ctrl+Z is left to the
    // full path.
    if (static_cast<size_t>(slot) < file_buffers.size() && read_ahead_byte(slot, &byte)) {
        if (byte != 26) return byte;
        --file_records[static_cast<size_t>(slot)].byte_position;
    }
    const int32_t code = os_read(slot, -1, &byte, 1, nullptr);
    if (code == kShortRead) return kEnd;
    if (code != 0) {
        runtime_error(file_error_of(code));
        return kRaised;
    }
    const file_record& record = file_records[static_cast<size_t>(slot)];
    // A serial port passes byte 26 through unless it was opened with ASC.
    if (byte != 26 || (record.com_port && !record.serial.ascii)) return byte;
    // Ctrl+Z ends the text and stays in place, so every later read meets it again.
    step_back(slot);
    file_records[static_cast<size_t>(slot)].eof_hit = 1;
    return kEnd;
}

// Takes the CR or LF already read as b and swallows its partner, if there is one. It has to read
// one byte further to find out, and puts that byte back.
int32_t file_skip_line_end(int32_t slot, int32_t b) {
    int32_t c = file_read_char(slot);
    if (c < 0) return c;
    // Only unlike bytes pair up: CR LF is one line end, but CR CR is two, and the second stays for
    // the next read.
    if ((b == 13 && c == 10) || (b == 10 && c == 13)) {
        c = file_read_char(slot);
        if (c < 0) return c;
    }
    step_back(slot);
    return 0;
}

void file_skip_separator(int32_t slot, int32_t b) {
    for (;;) {
        if (b < 0 || b == ',') return;
        if (is_line_end(b)) {
            file_skip_line_end(slot, b);
            return;
        }
        // After a space, the whole run of spaces, commas and line ends goes: from the first space
        // in 12 ,7 the next read starts at 7.
        if (b == ' ') {
            for (;;) {
                const int32_t c = file_read_char(slot);
                if (c < 0) return;
                if (c != ' ' && c != ',' && !is_line_end(c)) {
                    step_back(slot);
                    return;
                }
            }
        }
        // Other bytes are dropped one at a time until a separator or the end turns up.
        b = file_read_char(slot);
    }
}

int32_t file_input_slot(int32_t number) {
    int32_t slot = -1;
    file_record* record = open_file_record(number, &slot);
    if (!record) return -1;
    if (record->file_mode != kModeInput && record->file_mode != kModeBinary && !record->com_port) {
        runtime_error(54);
        return -1;
    }
    if (!record->can_read) {
        runtime_error(75);
        return -1;
    }
    read_ahead_statement_start(slot);
    return slot;
}
