// LOCK and UNLOCK: the range is checked and kept with the record; other openers are not yet
// held off by it.
#include <cstdint>

#include "errors/errors.h"
#include "files/files.h"
#include "files/private/file_records.h"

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

void store_lock(int32_t number, int64_t a, int64_t b, int32_t passed, bool locked) {
    file_record* record = open_file_record(number, nullptr);
    if (!record) return;
    int64_t start = 0, end = 0;
    if (!lock_range(*record, a, b, passed, &start, &end)) return;
    if (!locked && (!record->locked || start != record->lock_start || end != record->lock_end)) {
        return runtime_error(70);
    }
    record->lock_start = start;
    record->lock_end = end;
    record->locked = locked;
}

}  // namespace

// LOCK #n [, [a] [TO b]].
void file_lock(int32_t number, int64_t a, int64_t b, int32_t passed) {
    store_lock(number, a, b, passed, true);
}

// UNLOCK #n [, [a] [TO b]]: a range that is not locked raises 70.
void file_unlock(int32_t number, int64_t a, int64_t b, int32_t passed) {
    store_lock(number, a, b, passed, false);
}
