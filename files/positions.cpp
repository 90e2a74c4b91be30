// LOF, EOF, LOC, SEEK and SEEK(): sizes and positions of an open file.
#include <cstdint>

#include "errors/errors.h"
#include "files/files.h"
#include "files/private/file_records.h"
#include "files/private/read_ahead.h"

namespace {

// Reports and moves the position of an open file, looked up by its BASIC number. The record keeps
// a 0-based byte offset, which is converted here to the numbering of the file's mode: 1-based
// records for RANDOM, bytes or 128-byte blocks for the others. When the lookup yields no record,
// the functions return 0 or do nothing.
constexpr uint64_t kBlockBytes = 128;

file_record* record_not_screen(int32_t number, int32_t* slot) {
    file_record* record = open_file_record(number, slot);
    if (record && record->is_screen) {
        runtime_error(5);
        return nullptr;
    }
    return record;
}

}  // namespace

// LOF(n).
int64_t file_length(int32_t number) {
    int32_t slot = -1;
    if (!record_not_screen(number, &slot)) return 0;
    const int64_t size = os_size(slot);
    if (size >= 0) return size;
    runtime_error(size == kSlotNotInUse ? 258 : size == kNoAccess ? 54 : 75);
    return 0;
}

// EOF(n).
int32_t file_eof(int32_t number) {
    int32_t slot = -1;
    file_record* record = record_not_screen(number, &slot);
    if (!record) return 0;
    if (record->com_port) return serial_waiting(slot) > 0 ? 0 : -1;
    if (record->file_mode == kModeInput && !record->is_regular && !record->is_screen) {
        return stream_at_end(slot);  // a pipe has no size to compare with: is a byte coming?
    }
    if (record->file_mode == kModeInput) {
        // A byte held at the position was in the file: no need to ask for its size.
        if (read_ahead_holds_position(slot)) return record->eof_hit ? -1 : 0;
        const int64_t size = os_size(slot);
        if (size >= 0 && record->byte_position >= static_cast<uint64_t>(size)) return -1;
    }
    return record->eof_hit ? -1 : 0;
}

// LOC(n).
int64_t file_loc(int32_t number) {
    int32_t slot = -1;
    file_record* record = record_not_screen(number, &slot);
    if (!record) return 0;
    if (record->com_port) return serial_waiting(slot);  // bytes waiting in the input queue
    const uint64_t position = record->byte_position;
    switch (record->file_mode) {
        case kModeRandom:
            // With 128-byte records, offset 256 gives 3.
            return static_cast<int64_t>(position / record->record_length + 1);
        case kModeBinary:
            return static_cast<int64_t>(position);
        default:
            // Offsets 0 to 128 give block 1, and 129 gives block 2.
            return position == 0 ? 1 : static_cast<int64_t>((position - 1) / kBlockBytes + 1);
    }
}

// SEEK #n, p: a record number in RANDOM, a 1-based byte position otherwise.
void file_seek(int32_t number, int64_t position) {
    int32_t slot = -1;
    file_record* record = open_file_record(number, &slot);
    if (!record) return;
    if (record->file_mode == kModeRandom) {
        const auto length = static_cast<int64_t>(record->record_length);
        // Checked by division, so that the product below cannot overflow.
        if (position < 1 || position - 1 > (INT64_MAX - 1) / length) return runtime_error(63);
        // Record 3 of 128 bytes becomes byte 257, which is offset 256 for os_seek.
        position = (position - 1) * length + 1;
    }
    if (position < 1) return runtime_error(63);
    const int32_t code = os_seek(slot, position - 1);
    // The screen and serial ports end here: os_seek answers kNoAccess, which is error 54.
    if (code != 0) runtime_error(file_error_of(code));
}

// SEEK(n).
int64_t file_position(int32_t number) {
    file_record* record = open_file_record(number, nullptr);
    if (!record || record->is_screen) return 0;
    const uint64_t position = record->byte_position;
    if (record->file_mode == kModeRandom) {
        return static_cast<int64_t>(position / record->record_length + 1);
    }
    return static_cast<int64_t>(position + 1);
}
