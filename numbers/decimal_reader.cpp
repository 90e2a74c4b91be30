// The decimal number reader and the item helpers shared by the DATA and file scanners.
#include "numbers/private/numeric_item.h"

// Both scanners fill this one item and clear it when the next item starts, so it has to be
// converted before then.
numeric_item scanned_item;

void clear_item(numeric_item& item) {
    item.digit_count = 0;
    item.exponent = 0;
    item.negative = false;
    item.radix = kDecimal;
}

bool is_radix_digit(int32_t c, uint8_t radix) {
    if (radix == kOctal) return c >= '0' && c <= '7';
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// Leading zeros are stored and counted here, unlike in DecimalReader, so they use up the digit
// limits of radix_pattern.
bool store_radix_digit(numeric_item& item, int32_t c) {
    if (item.digit_count == kMaxItemDigits) return false;
    item.digits[item.digit_count++] = static_cast<char>(c);
    return true;
}

DecimalReader::DecimalReader(numeric_item& item) : item_(item) { clear_item(item_); }

DecimalReader::Step DecimalReader::store_digit(char c) {
    if (item_.digit_count == kMaxItemDigits) return kTooMany;
    item_.digits[item_.digit_count++] = c;
    return kTaken;
}

// state_ is 0 before anything, 1 after a sign or integer digit, 2 after the point, 3 after the
// exponent letter and 4 after the exponent's sign or digit. A refused character changes nothing,
// so the caller may still finish the item read so far.
DecimalReader::Step DecimalReader::feed(int32_t c) {
    if (c == '-' || c == '+') {
        if (state_ == 0) {
            item_.negative = c == '-';
            state_ = 1;
        } else if (state_ == 3) {
            exponent_negative_ = c == '-';
            state_ = 4;
        } else {
            return kCannotContinue;
        }
        return kTaken;
    }
    if (c == '.') {
        if (state_ > 1) return kCannotContinue;
        if (item_.digit_count == 0) item_.exponent = -1;
        state_ = 2;
        return kTaken;
    }
    if (c == 'D' || c == 'E' || c == 'd' || c == 'e') {
        if (state_ > 2) return kCannotContinue;
        state_ = 3;
        return kTaken;
    }
    if (c < '0' || c > '9') return kCannotContinue;
    if (state_ <= 1) {
        state_ = 1;
        if (item_.digit_count == 0 && c == '0') return kTaken;
        // The stored digits read as d.ddd times ten to the exponent: "12.5" becomes digits 125
        // with exponent 1.
        if (item_.digit_count > 0) ++item_.exponent;
        return store_digit(static_cast<char>(c));
    }
    if (state_ == 2) {
        // Zeros right after the point only lower the exponent: ".05" goes from -1 to -2 and stores
        // just the 5.
        if (item_.digit_count == 0 && c == '0') {
            --item_.exponent;
            return kTaken;
        }
        return store_digit(static_cast<char>(c));
    }
    state_ = 4;
    if (exponent_digits_ == 0 && c == '0') return kTaken;
    // Leading zeros are not counted, and 18 digits stay below 2^63.
    if (++exponent_digits_ > 18) return kTooMany;
    written_exponent_ = written_exponent_ * 10 + (c - '0');
    return kTaken;
}

void DecimalReader::finish() {
    item_.exponent += exponent_negative_ ? -written_exponent_ : written_exponent_;
    // "-0" and "0E5" both end up as plain zero.
    if (item_.digit_count == 0) {
        item_.exponent = 0;
        item_.negative = false;
    }
}
