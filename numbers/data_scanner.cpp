// The DATA scanner: one numeric item of the program's DATA text.
#include "numbers/private/numeric_item.h"

namespace {

// &H and &O items: digits up to a comma (consumed) or the end.
int32_t scan_radix(const uint8_t* data, int64_t* position, int64_t length) {
    // *position moves only when an item is read, so after a failure it still points at the '&'.
    int64_t at = *position + 1;
    // A lone '&' is a valid item: its digit count stays 0 from clear_item, which the conversions
    // turn into 0.
    if (at >= length || data[at] == ',') {
        *position = at < length ? at + 1 : at;
        return kItemRead;
    }
    // Setting bit 0x20 folds upper case to lower, so 'H' (0x48) compares as 'h' (0x68).
    const int32_t letter = data[at] | 0x20;
    if (letter != 'h' && letter != 'o') return kItemFailed;
    scanned_item.radix = letter == 'h' ? kHex : kOctal;
    for (++at; at < length && data[at] != ','; ++at) {
        if (!is_radix_digit(data[at], scanned_item.radix)) return kItemFailed;
        if (!store_radix_digit(scanned_item, data[at])) return kTooManyDigits;
    }
    *position = at < length ? at + 1 : at;
    return kItemRead;
}

}  // namespace

int32_t scan_data_item(const uint8_t* data, int64_t* position, int64_t length) {
    if (*position >= length) return kNoItem;
    if (data[*position] == '&') {
        clear_item(scanned_item);
        return scan_radix(data, position, length);
    }
    DecimalReader reader(scanned_item);
    int64_t at = *position;
    // In "1,,2" the middle item starts on its comma, so no character is fed and it reads as 0.
    for (; at < length && data[at] != ','; ++at) {
        const DecimalReader::Step step = reader.feed(data[at]);
        if (step == DecimalReader::kTooMany) return kTooManyDigits;
        if (step == DecimalReader::kCannotContinue) return kItemFailed;
    }
    reader.finish();
    *position = at < length ? at + 1 : at;
    return kItemRead;
}
