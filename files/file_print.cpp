// PRINT #: text, fill spaces to the next 14-column zone, and the line end.
#include "console/console.h"
#include "errors/errors.h"
#include "files/files.h"
#include "files/private/file_records.h"
#include "strings/strings.h"

namespace {

// Writes one PRINT # item in up to three steps: the text, the fill spaces and the line end.
// print_column carries the 1-based column from one call to the next, so zone filling goes on where
// the last item stopped. A failed write raises its BASIC error in write_bytes, and the steps after
// it are left out.
constexpr uint64_t kZoneWidth = 14;

bool write_bytes(int32_t slot, const void* bytes, int64_t count) {
    const int32_t code = os_write(slot, -1, bytes, count, nullptr);
    if (code == 0) return true;
    runtime_error(file_error_of(code));
    return false;
}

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

}  // namespace

// PRINT #n, item: the item's text and its separator.
void file_print(int32_t number, string_desc* text, bool trailing_space, bool comma, bool newline) {
    int32_t slot = -1;
    file_record* record = open_file_record(number, &slot);
    if (!record) return;
    if (record->is_screen) return print_text(text, newline ? 1 : 0);
    // A serial port takes text in every mode, RANDOM (its usual one) too.
    if (record->file_mode != kModeOutput && !record->com_port) return runtime_error(54);
    if (!record->can_write) return runtime_error(75);
    const int32_t length = text && text->len > 0 ? text->len : 0;
    if (length && !write_bytes(slot, text->chars, length)) return;
    // CR returns the column to 1, LF leaves it alone, and any other byte moves it by one.
    for (int32_t i = 0; i < length; ++i) {
        const uint8_t byte = text->chars[i];
        if (byte == 13)
            record->print_column = 1;
        else if (byte != 10)
            ++record->print_column;
    }
    const uint64_t spaces = fill_count(record->print_column, trailing_space, comma);
    // At most 15 spaces are needed (1 trailing, 1 for the comma, 13 of fill), within the 256 bytes
    // of space_block.
    if (spaces && !write_bytes(slot, space_block, static_cast<int64_t>(spaces))) return;
    record->print_column += spaces;
    static const uint8_t kLineEnd[2] = {13, 10};
    if (newline && write_bytes(slot, kLineEnd, 2)) record->print_column = 1;
}
