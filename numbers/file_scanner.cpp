// The file scanner: one numeric item read from an open file through the file layer.
#include "files/files.h"
#include "numbers/private/numeric_item.h"

namespace {

constexpr int32_t kReaderError = -2;

// &H and &O after the '&': the first byte that is not a digit ends the item.
int32_t scan_radix(int32_t slot) {
    int32_t c = file_read_char(slot);
    // Tested first because the error code is negative too and would otherwise pass as a finished
    // item below.
    if (c == kReaderError) return kItemFailed;
    const int32_t letter = c | 0x20;
    // Unlike in DATA text, '&' followed by another character or the end of the file is not a
    // failure; the item reads as 0.
    if (c < 0 || (letter != 'h' && letter != 'o')) {
        file_skip_separator(slot, c);
        return kItemRead;
    }
    scanned_item.radix = letter == 'h' ? kHex : kOctal;
    int32_t result = kItemRead;
    // Negative codes are no digits, so the end of the file and a read error both stop this loop
    // and are told apart after it.
    for (c = file_read_char(slot); is_radix_digit(c, scanned_item.radix);
         c = file_read_char(slot)) {
        if (!store_radix_digit(scanned_item, c)) {
            result = kTooManyDigits;
            break;
        }
    }
    if (c == kReaderError) return kItemFailed;
    file_skip_separator(slot, c);
    return result;
}

}  // namespace

int32_t scan_file_item(int32_t number) {
    const int32_t slot = file_input_slot(number);
    if (slot < 0) return kItemFailed;
    int32_t c = file_read_char(slot);
    while (c == ' ') c = file_read_char(slot);
    if (c == kReaderError) return kItemFailed;
    // Any other negative code means the file ended before an item began.
    if (c < 0) return kNoItem;
    if (c == '&') {
        clear_item(scanned_item);
        return scan_radix(slot);
    }
    DecimalReader reader(scanned_item);
    int32_t result = kItemRead;
    for (; c >= 0; c = file_read_char(slot)) {
        const DecimalReader::Step step = reader.feed(c);
        // A character the number cannot use ends the item here, where scan_data_item fails:
        // "12abc" reads as 12.
        if (step == DecimalReader::kCannotContinue) break;
        if (step == DecimalReader::kTooMany) {
            result = kTooManyDigits;
            break;
        }
    }
    if (c == kReaderError) return kItemFailed;
    reader.finish();
    file_skip_separator(slot, c);
    return result;
}
