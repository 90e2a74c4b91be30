// The BIOS key values of a US 101-key keyboard, as INT 16h returns them.
#include "input/private/key_translation.h"

namespace {

// A character key of the US layout: both characters it types (the window system delivers
// them already shifted, so each gets its own row) and the BIOS values of Ctrl and Alt.
struct CharacterKey {
    int32_t scan;
    char plain, shifted;
    int32_t ctrl, alt;
};

// clang-format off
constexpr CharacterKey kCharacterKeys[] = {
    // scan  plain shifted  Ctrl    Alt
    {  2,    '1',  '!',     0,      0x7800},
    {  3,    '2',  '@',     0x0300, 0x7900},
    {  4,    '3',  '#',     0,      0x7A00},
    {  5,    '4',  '$',     0,      0x7B00},
    {  6,    '5',  '%',     0,      0x7C00},
    {  7,    '6',  '^',     0x1E,   0x7D00},
    {  8,    '7',  '&',     0,      0x7E00},
    {  9,    '8',  '*',     0,      0x7F00},
    { 10,    '9',  '(',     0,      0x8000},
    { 11,    '0',  ')',     0,      0x8100},
    { 12,    '-',  '_',     0x1F,   0x8200},
    { 13,    '=',  '+',     0,      0x8300},
    { 16,    'q',  'Q',     0x11,   0x1000},
    { 17,    'w',  'W',     0x17,   0x1100},
    { 18,    'e',  'E',     0x05,   0x1200},
    { 19,    'r',  'R',     0x12,   0x1300},
    { 20,    't',  'T',     0x14,   0x1400},
    { 21,    'y',  'Y',     0x19,   0x1500},
    { 22,    'u',  'U',     0x15,   0x1600},
    { 23,    'i',  'I',     0x09,   0x1700},
    { 24,    'o',  'O',     0x0F,   0x1800},
    { 25,    'p',  'P',     0x10,   0x1900},
    { 26,    '[',  '{',     0x1B,   0x1A00},
    { 27,    ']',  '}',     0x1D,   0x1B00},
    { 30,    'a',  'A',     0x01,   0x1E00},
    { 31,    's',  'S',     0x13,   0x1F00},
    { 32,    'd',  'D',     0x04,   0x2000},
    { 33,    'f',  'F',     0x06,   0x2100},
    { 34,    'g',  'G',     0x07,   0x2200},
    { 35,    'h',  'H',     0x08,   0x2300},
    { 36,    'j',  'J',     0x0A,   0x2400},
    { 37,    'k',  'K',     0x0B,   0x2500},
    { 38,    'l',  'L',     0x0C,   0x2600},
    { 39,    ';',  ':',     0,      0x2700},
    { 40,    '\'', '"',     0,      0x2800},
    { 41,    '`',  '~',     0,      0x2900},
    { 43,    '\\', '|',     0x1C,   0x2B00},
    { 44,    'z',  'Z',     0x1A,   0x2C00},
    { 45,    'x',  'X',     0x18,   0x2D00},
    { 46,    'c',  'C',     0x03,   0x2E00},
    { 47,    'v',  'V',     0x16,   0x2F00},
    { 48,    'b',  'B',     0x02,   0x3000},
    { 49,    'n',  'N',     0x0E,   0x3100},
    { 50,    'm',  'M',     0x0D,   0x3200},
    { 51,    ',',  '<',     0,      0x3300},
    { 52,    '.',  '>',     0,      0x3400},
    { 53,    '/',  '?',     0,      0x3500},
};

// Keys whose character rows are given whole: code, scan, normal, Shift, Ctrl, Alt.
constexpr KeyTranslationRow kControlCharacterRows[] = {
    {  8, 14,  8,      8,      127,    0x0E00, 0, 0, 0, 0}, // Backspace
    {  9, 15,  9,      0x0F00, 0x9400, 0,      0, 0, 0, 0}, // Tab
    { 13, 28, 13,      13,     10,     0,      0, 0, 0, 0}, // Enter
    { 27,  1, 27,      27,     27,     0,      0, 0, 0, 0}, // Esc
    { 32, 57, 32,      32,     32,     0,      0, 0, 0, 0}, // space
};

// Extended keys (grey keys and function keys): row 256 + the key code's scan byte. F11 and
// F12 keep their BIOS key values 0x85/0x86 but their rows carry the keyboard's make codes.
constexpr KeyTranslationRow kExtendedKeyRows[] = {
    //  code     scan  normal  Shift   Ctrl    Alt
    {0x3B00, 59, 0x3B00, 0x5400, 0x5E00, 0x6800, 0, 0, 0, 0}, // F1
    {0x3C00, 60, 0x3C00, 0x5500, 0x5F00, 0x6900, 0, 0, 0, 0}, // F2
    {0x3D00, 61, 0x3D00, 0x5600, 0x6000, 0x6A00, 0, 0, 0, 0}, // F3
    {0x3E00, 62, 0x3E00, 0x5700, 0x6100, 0x6B00, 0, 0, 0, 0}, // F4
    {0x3F00, 63, 0x3F00, 0x5800, 0x6200, 0x6C00, 0, 0, 0, 0}, // F5
    {0x4000, 64, 0x4000, 0x5900, 0x6300, 0x6D00, 0, 0, 0, 0}, // F6
    {0x4100, 65, 0x4100, 0x5A00, 0x6400, 0x6E00, 0, 0, 0, 0}, // F7
    {0x4200, 66, 0x4200, 0x5B00, 0x6500, 0x6F00, 0, 0, 0, 0}, // F8
    {0x4300, 67, 0x4300, 0x5C00, 0x6600, 0x7000, 0, 0, 0, 0}, // F9
    {0x4400, 68, 0x4400, 0x5D00, 0x6700, 0x7100, 0, 0, 0, 0}, // F10
    {0x8500, 87, 0x8500, 0x8700, 0x8900, 0x8B00, 0, 0, 0, 0}, // F11
    {0x8600, 88, 0x8600, 0x8800, 0x8A00, 0x8C00, 0, 0, 0, 0}, // F12
    {0x4700, 71, 0x4700, 0x4700, 0x7700, 0x9700, 0, 0, 0, 0}, // Home
    {0x4800, 72, 0x4800, 0x4800, 0x8D00, 0x9800, 0, 0, 0, 0}, // Up
    {0x4900, 73, 0x4900, 0x4900, 0x8400, 0x9900, 0, 0, 0, 0}, // PgUp
    {0x4B00, 75, 0x4B00, 0x4B00, 0x7300, 0x9B00, 0, 0, 0, 0}, // Left
    {0x4C00, 76, 0x4C00, 0x4C00, 0x8F00, 0,      0, 0, 0, 0}, // keypad centre
    {0x4D00, 77, 0x4D00, 0x4D00, 0x7400, 0x9D00, 0, 0, 0, 0}, // Right
    {0x4F00, 79, 0x4F00, 0x4F00, 0x7500, 0x9F00, 0, 0, 0, 0}, // End
    {0x5000, 80, 0x5000, 0x5000, 0x9100, 0xA000, 0, 0, 0, 0}, // Down
    {0x5100, 81, 0x5100, 0x5100, 0x7600, 0xA100, 0, 0, 0, 0}, // PgDn
    {0x5200, 82, 0x5200, 0x5200, 0x9200, 0xA200, 0, 0, 0, 0}, // Ins
    {0x5300, 83, 0x5300, 0x5300, 0x9300, 0xA300, 0, 0, 0, 0}, // Del
};

// Keypad keys, rows 512-527: digits 0-9, Del/".", "/", "*", "-", "+", Enter. The code column
// holds the key code of the key with Num Lock on.
constexpr KeyTranslationRow kKeypadRowsData[] = {
    //  code     scan  normal  Shift   Ctrl    Alt     Num  -  -  Num+Shift
    {100256, 82, 0x5200, '0',    0x9200, 0,      '0', 0, 0, 0x5200}, // 0 / Ins
    {100257, 79, 0x4F00, '1',    0x7500, 0,      '1', 0, 0, 0x4F00}, // 1 / End
    {100258, 80, 0x5000, '2',    0x9100, 0,      '2', 0, 0, 0x5000}, // 2 / Down
    {100259, 81, 0x5100, '3',    0x7600, 0,      '3', 0, 0, 0x5100}, // 3 / PgDn
    {100260, 75, 0x4B00, '4',    0x7300, 0,      '4', 0, 0, 0x4B00}, // 4 / Left
    {100261, 76, 0x4C00, '5',    0x8F00, 0,      '5', 0, 0, 0x4C00}, // 5 / centre
    {100262, 77, 0x4D00, '6',    0x7400, 0,      '6', 0, 0, 0x4D00}, // 6 / Right
    {100263, 71, 0x4700, '7',    0x7700, 0,      '7', 0, 0, 0x4700}, // 7 / Home
    {100264, 72, 0x4800, '8',    0x8D00, 0,      '8', 0, 0, 0x4800}, // 8 / Up
    {100265, 73, 0x4900, '9',    0x8400, 0,      '9', 0, 0, 0x4900}, // 9 / PgUp
    {100266, 83, 0x5300, '.',    0x9300, 0,      '.', 0, 0, 0x5300}, // . / Del
    {100267, 53, '/',    '/',    0x9500, 0xA400, '/', 0, 0, '/'},    // /
    {100268, 55, '*',    '*',    0x9600, 0x3700, '*', 0, 0, '*'},    // *
    {100269, 74, '-',    '-',    0x8E00, 0x4A00, '-', 0, 0, '-'},    // -
    {100270, 78, '+',    '+',    0x9000, 0x4E00, '+', 0, 0, '+'},    // +
    {100271, 28, 13,     13,     10,     0xA600, 13,  0, 0, 13},     // Enter
};
// clang-format on

constexpr KeyTranslationRow character_row(int32_t code, const CharacterKey& key) {
    return {code, key.scan, code, code, key.ctrl, key.alt, 0, 0, 0, 0};
}

// Rows without a key of their own keep their code and zeros: "no meaning".
constexpr std::array<KeyTranslationRow, kTranslationRows> build_table() {
    std::array<KeyTranslationRow, kTranslationRows> table{};
    for (int32_t i = 0; i < kTranslationRows; ++i) {
        table[i].code = i < kExtendedRows ? i : i < kKeypadRows ? (i - kExtendedRows) * 256 : 0;
    }
    for (const CharacterKey& key : kCharacterKeys) {
        const auto plain = static_cast<unsigned char>(key.plain);
        const auto shifted = static_cast<unsigned char>(key.shifted);
        table[plain] = character_row(plain, key);
        table[shifted] = character_row(shifted, key);
    }
    for (const KeyTranslationRow& row : kControlCharacterRows) table[row.code] = row;
    for (const KeyTranslationRow& row : kExtendedKeyRows)
        table[kExtendedRows + row.code / 256] = row;
    for (int32_t i = 0; i < 16; ++i) table[kKeypadRows + i] = kKeypadRowsData[i];
    return table;
}

}  // namespace

constinit const std::array<KeyTranslationRow, kTranslationRows> key_translation_table =
    build_table();
