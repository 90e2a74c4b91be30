// GET and PUT of bytes at the current position or at a given offset.
#include "errors/errors.h"
#include "files/files.h"
#include "files/private/file_records.h"
#include "files/private/read_ahead.h"

namespace {

// Negative counts and offsets are refused before any transfer.
bool transfer_arguments_ok(int64_t position, const void* buffer, int64_t count) {
    if (count < 0 || position < -1 || (count > 0 && !buffer)) {
        runtime_error(5);
        return false;
    }
    return true;
}

}  // namespace

// PUT #n, [position], bytes.
void file_put(int32_t number, int64_t position, const void* buffer, int64_t count) {
    int32_t slot = -1;
    file_record* record = open_file_record(number, &slot);
    if (!record) return;
    if (!record->can_write) return runtime_error(75);
    if (!transfer_arguments_ok(position, buffer, count)) return;
    const int32_t code = os_write(slot, position, buffer, count, &record->transferred);
    if (code != 0) runtime_error(file_error_of(code));
}

// GET #n, [position], bytes: a short read leaves zeros and sets the end-of-file flag.
void file_get(int32_t number, int64_t position, void* buffer, int64_t count) {
    int32_t slot = -1;
    file_record* record = open_file_record(number, &slot);
    if (!record) return;
    if (!record->can_read) return runtime_error(75);
    if (!transfer_arguments_ok(position, buffer, count)) return;
    read_ahead_statement_start(slot);
    const int32_t code = os_read(slot, position, buffer, count, &record->transferred);
    if (code != 0 && code != kShortRead) runtime_error(file_error_of(code));
}

int64_t file_transferred(int32_t number) {
    file_record* record = open_file_record(number, nullptr);
    return record ? record->transferred : 0;
}
