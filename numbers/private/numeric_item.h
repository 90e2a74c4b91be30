// The common form of one numeric item read from DATA or a file, and its conversions.
#pragma once

#include <cstdint>

constexpr int kMaxItemDigits = 256;

struct numeric_item {
    char digits[kMaxItemDigits];  // significant digits as ASCII; &H and &O keep every digit
    uint16_t digit_count;
    int64_t exponent;  // the value is d.ddd... x 10^exponent
    bool negative;
    uint8_t radix;  // kDecimal, kHex or kOctal
};

enum : uint8_t { kDecimal = 0, kHex = 1, kOctal = 2 };

// Scanner results.
enum : int32_t { kItemRead = 0, kTooManyDigits = 1, kNoItem = 2, kItemFailed = 3 };

// Process-wide item the scanners fill; program thread only.
extern numeric_item scanned_item;

int32_t scan_data_item(const uint8_t* data, int64_t* position, int64_t length);
int32_t scan_file_item(int32_t number);  // reads through the file layer's reader and skipper

// Conversions; false when the value does not fit (overflow).
bool item_to_double(const numeric_item& item, double* value);
bool item_to_int64(const numeric_item& item, int64_t* value);
bool item_to_uint64(const numeric_item& item, uint64_t* value);

// Feeds one character to the decimal number reader the two scanners share.
class DecimalReader {
  public:
    enum Step { kTaken, kTooMany, kCannotContinue };
    explicit DecimalReader(numeric_item& item);
    Step feed(int32_t c);
    void finish();  // adds the written exponent; an item without digits is zero

  private:
    Step store_digit(char c);
    numeric_item& item_;
    int state_ = 0;  // 0 start, 1 integer part, 2 fraction, 3 after the exponent letter, 4 exponent
    bool exponent_negative_ = false;
    int64_t written_exponent_ = 0;
    int exponent_digits_ = 0;
};

// &H and &O digits: true when c is one of the radix's digits.
bool is_radix_digit(int32_t c, uint8_t radix);
// Stores a radix digit; false for the 257th.
bool store_radix_digit(numeric_item& item, int32_t c);
void clear_item(numeric_item& item);
