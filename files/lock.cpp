// LOCK and UNLOCK: byte ranges that the other openers' reads and writes run into.
#include <cstdint>

#include "errors/errors.h"
#include "files/files.h"
#include "files/private/file_records.h"
#include "files/private/read_ahead.h"
#include "files/private/sharing.h"

namespace {

// The byte range [start, end] of a LOCK or UNLOCK clause; false after raising error 5.
bool lock_range(const file_record& record, int64_t a, int64_t b, int32_t passed, int64_t* start,
                int64_t* end) {
    *start = 0;
    *end = INT64_MAX;
    const bool ranged = record.file_mode == kModeRandom || record.file_mode == kModeBinary;
    if (!ranged) return true;
    const auto length =
        record.file_mode == kModeRandom ? static_cast<int64_t>(record.record_length) : 1;
    if ((passed & 1) && a < 1) return runtime_error(5), false;
    if ((passed & 2) && b < 1) return runtime_error(5), false;
    if ((passed & 1) && a - 1 > INT64_MAX / length) return runtime_error(5), false;
    if ((passed & 2) && b > INT64_MAX / length) return runtime_error(5), false;
    if (passed & 1) *start = (a - 1) * length;
    if (passed & 2)
        *end = b * length - 1;
    else if (passed & 1)
        *end = *start + length - 1;
    return true;
}

void lock_or_unlock(int32_t number, int64_t a, int64_t b, int32_t passed, bool lock) {
    int32_t slot = -1;
    file_record* record = open_file_record(number, &slot);
    if (!record) return;
    int64_t start = 0, end = 0;
    if (!lock_range(*record, a, b, passed, &start, &end)) return;
    if (end < start) return runtime_error(5);  // b before a
    if (record->is_screen) return runtime_error(5);
    // A program locks to read what is there now: nothing read ahead before counts.
    read_ahead_drop(slot);
    const int32_t code =
        lock ? share_lock_range(slot, start, end) : share_unlock_range(slot, start, end);
    if (code != 0) runtime_error(file_error_of(code));
}

}  // namespace

// LOCK #n [, [a] [TO b]].
void file_lock(int32_t number, int64_t a, int64_t b, int32_t passed) {
    lock_or_unlock(number, a, b, passed, true);
}

// UNLOCK #n [, [a] [TO b]]: a range that is not locked raises 70.
void file_unlock(int32_t number, int64_t a, int64_t b, int32_t passed) {
    lock_or_unlock(number, a, b, passed, false);
}
