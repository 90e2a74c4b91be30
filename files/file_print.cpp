// PRINT #: text, fill spaces to the next 14-column zone, and the line end; the bytes of one
// statement go to the file in one write.
#include <atomic>
#include <utility>
#include <vector>

#include "console/console.h"
#include "errors/errors.h"
#include "files/files.h"
#include "files/private/file_records.h"
#include "strings/strings.h"

namespace {

constexpr uint64_t kZoneWidth = 14;
// Items longer than this go out on their own instead of being copied into the statement's bytes.
constexpr size_t kMaxGathered = 1 << 20;

// The bytes of the PRINT # in progress: one statement (and so one slot) at a time. Program
// thread, and close-all on the refresh thread once the program thread has parked.
struct gathered_print {
    int32_t slot = -1;
    std::vector<uint8_t> bytes;
    uint64_t column_before = 1;  // print_column before the first of them
};
gathered_print gathered;
// File number of the PRINT # statement in progress, 0 when none. Written by the program thread;
// read by a close-all that may come from the display-loss handler's thread.
std::atomic<int32_t> statement_number{0};

// A comma gives at least one space, then fills to the next zone start. After HELLO the column is
// 6: one space, then (7 - 1) % 14 = 6 leaves 8 more, 9 in all, and the next item starts at column
// 15.
uint64_t fill_count(uint64_t column, bool trailing_space, bool comma) {
    uint64_t spaces = trailing_space ? 1 : 0;
    if (comma) {
        column += spaces + 1;
        spaces += 1;
        const uint64_t into_zone = (column - 1) % kZoneWidth;
        if (into_zone) spaces += kZoneWidth - into_zone;
    }
    return spaces;
}

void gather(const uint8_t* bytes, size_t count) {
    gathered.bytes.insert(gathered.bytes.end(), bytes, bytes + count);
}

}  // namespace

void flush_print_statement(int32_t slot) {
    if (slot < 0 || slot != gathered.slot || gathered.bytes.empty()) return;
    // Taken out first: a write that waits on a stream may be where the program thread parks,
    // and the close-all of the shutdown must not write the bytes a second time.
    std::vector<uint8_t> bytes;
    bytes.swap(gathered.bytes);
    const int32_t code =
        os_write(slot, -1, bytes.data(), static_cast<int64_t>(bytes.size()), nullptr);
    bytes.clear();
    if (gathered.bytes.empty()) gathered.bytes.swap(bytes);  // keeps the capacity
    if (code == 0) return;
    file_record* record = file_slot_record(slot);
    if (record) record->print_column = gathered.column_before;
    runtime_error(file_error_of(code));
}

void print_statement_reset() {
    gathered = gathered_print{};
    statement_number = 0;
}

void abandon_print_statement() {
    if (statement_number.load(std::memory_order_acquire) != 0) gathered.bytes.clear();
}

void file_print_statement_begin(int32_t number) { statement_number = number; }

void file_print_statement_end() {
    statement_number = 0;
    flush_print_statement(gathered.slot);
}

// PRINT #n, item: the item's text and its separator.
void file_print(int32_t number, string_desc* text, bool trailing_space, bool comma, bool newline) {
    if (pending_error) return;
    const int32_t slot = file_slot_of_number(number);
    file_record* record = file_slot_record(slot);
    if (!record || !record->in_use) return runtime_error(52);
    if (record->is_screen) return print_text(text, newline ? 1 : 0);
    // A serial port takes text in every mode, RANDOM (its usual one) too.
    if (record->file_mode != kModeOutput && !record->com_port) return runtime_error(54);
    if (!record->can_write) return runtime_error(75);
    if (gathered.slot != slot) {
        flush_print_statement(gathered.slot);
        gathered.slot = slot;
        if (pending_error) return;
    }
    if (gathered.bytes.empty()) gathered.column_before = record->print_column;
    const int32_t length = text && text->len > 0 ? text->len : 0;
    if (gathered.bytes.size() + static_cast<size_t>(length) > kMaxGathered) {
        flush_print_statement(slot);
        const int32_t code = pending_error ? 0 : os_write(slot, -1, text->chars, length, nullptr);
        if (pending_error) return;
        if (code != 0) return runtime_error(file_error_of(code));
        gathered.column_before = record->print_column;
    } else if (length) {
        gather(text->chars, static_cast<size_t>(length));
    }
    for (int32_t i = 0; i < length; ++i) {
        const uint8_t byte = text->chars[i];
        if (byte == 13)
            record->print_column = 1;
        else if (byte != 10)
            ++record->print_column;
    }
    const uint64_t spaces = fill_count(record->print_column, trailing_space, comma);
    for (uint64_t left = spaces; left > 0;) {
        const uint64_t step = left < sizeof space_block ? left : sizeof space_block;
        gather(space_block, step);
        left -= step;
    }
    record->print_column += spaces;
    static const uint8_t kLineEnd[2] = {13, 10};
    if (newline) {
        gather(kLineEnd, 2);
        record->print_column = 1;
    }
    // Outside a statement of several items (or at its line end) the bytes go now.
    if (newline || statement_number != number) flush_print_statement(slot);
}
