// The code-page table (8-bit character codes to Unicode), its operations and text conversion.
#include <algorithm>
#include <cstring>

#include "display/fonts.h"
#include "display/private/font_tables.h"
#include "errors/errors.h"

// Keeps a changeable table from 8-bit codes to 16-bit Unicode values and converts text through it.
// codepage_init fills the table and has to run before lookups or conversions give useful results;
// codepage_set then replaces single entries. The lookups and codepage_convert read the same table,
// so a changed entry affects every later conversion from 8-bit text. Conversion goes unit by unit
// from 8-bit, UTF-16 or UTF-32 input to UTF-16 or UTF-32 output.
uint16_t codepage_table[256];

namespace {

constexpr int32_t kIllegalFunctionCall = 5;

// Codes 0x01-0x1F shown as the IBM PC's graphic characters instead of control codes.
constexpr uint16_t kControlGraphics[31] = {
    0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9, 0x2642,
    0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC,
    0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
};

// Codes 0x80-0xFF of code page 437 (0xFF is the no-break space, replaced by a space below).
constexpr uint16_t kUpperHalf[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 0x80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 0x88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 0x90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 0x98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // 0xA0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // 0xA8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // 0xB0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // 0xB8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // 0xC0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // 0xC8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // 0xD0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // 0xD8
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // 0xE0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // 0xE8
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // 0xF0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // 0xF8
};

// An enum can carry a value outside its enumerators, and codepage_convert divides by that value,
// so it checks both arguments here first.
bool known_units(TextUnits units) {
    return units == TextUnits::Codepage8 || units == TextUnits::Utf16 || units == TextUnits::Utf32;
}

uint32_t read_unit(const uint8_t* at, TextUnits units) {
    switch (units) {
        case TextUnits::Codepage8:
            return codepage_table[*at];
        case TextUnits::Utf16: {
            // memcpy lets the input start at any address; a direct 16-bit read would need
            // alignment.
            uint16_t unit;
            std::memcpy(&unit, at, 2);
            return unit;
        }
        case TextUnits::Utf32: {
            uint32_t unit;
            std::memcpy(&unit, at, 4);
            return unit;
        }
    }
    return 0;
}

// UTF-32 units copied into UTF-16 keep their low 16 bits: units are copied, not re-encoded.
void write_unit(uint8_t* at, uint32_t unit, TextUnits units) {
    if (units == TextUnits::Utf16) {
        const uint16_t narrow = static_cast<uint16_t>(unit);
        std::memcpy(at, &narrow, 2);
    } else {
        std::memcpy(at, &unit, 4);
    }
}

}  // namespace

void codepage_init() {
    codepage_table[0] = 0x0020;
    std::copy_n(kControlGraphics, 31, codepage_table + 1);
    for (int code = 0x20; code < 0x7F; ++code) codepage_table[code] = static_cast<uint16_t>(code);
    codepage_table[0x7F] = 0x2302;  // the "house" glyph
    // The last value copied is 0x00A0 for code 0xFF, so the line that sets the space must stay
    // after this copy.
    std::copy_n(kUpperHalf, 128, codepage_table + 0x80);
    codepage_table[0xFF] = 0x0020;
}

int32_t codepage_set(int32_t code_point, int32_t code) {
    if (pending_error) return 0;
    // Table entries are 16 bits wide, so code points above 0xFFFF are refused rather than cut.
    if (code_point < 0 || code_point > 0xFFFF || code < 0 || code > 255) {
        runtime_error(kIllegalFunctionCall);
        return 0;
    }
    codepage_table[code] = static_cast<uint16_t>(code_point);
    return code;
}

int32_t codepage_get(int32_t code) {
    if (pending_error) return 0;
    if (code < 0 || code > 255) {
        runtime_error(kIllegalFunctionCall);
        return 0;
    }
    return codepage_table[code];
}

int32_t codepage_find(int32_t code_point) {
    if (pending_error) return 0;
    // The lowest matching code wins: with the initial table 0x0020 gives 0, not 32, because entry
    // 0 is also a space. A result of 0 can therefore mean either code 0 or no match.
    for (int32_t code = 0; code < 256; ++code) {
        if (codepage_table[code] == code_point) return code;
    }
    return 0;
}

int32_t codepage_byte_of(char32_t code_point) {
    // Searches only 0x80 to 0xFE and reports no match as -1, without looking at pending_error.
    // With the initial table, U+00E9 gives 0x82.
    for (int32_t code = 0x80; code < 0xFF; ++code) {
        if (codepage_table[code] == code_point) return code;
    }
    return -1;
}

int32_t codepage_convert(const void* input, int32_t input_bytes, TextUnits input_units,
                         void* output, int32_t output_bytes, TextUnits output_units) {
    const int32_t in_size = static_cast<int32_t>(input_units);
    const int32_t out_size = static_cast<int32_t>(output_units);
    if (!known_units(input_units) || !known_units(output_units)) return 0;
    // Room for at least one output unit is required, which keeps out_count below from going
    // negative and leaves space for the terminator.
    if (output_units == TextUnits::Codepage8 || !output || output_bytes < out_size) return 0;
    // The enum's value doubles as the unit's size in bytes; a partial unit at the end of the input
    // is dropped.
    const int32_t in_count = (input && input_bytes > 0) ? input_bytes / in_size : 0;
    // One unit is held back for the terminator: five 8-bit characters into an 8-byte UTF-16 buffer
    // give min(5, 8 / 2 - 1) = 3 units.
    const int32_t out_count = std::min(in_count, output_bytes / out_size - 1);
    const auto* in = static_cast<const uint8_t*>(input);
    auto* out = static_cast<uint8_t*>(output);
    for (int32_t i = 0; i < out_count; ++i) {
        write_unit(out + i * out_size, read_unit(in + i * in_size, input_units), output_units);
    }
    write_unit(out + out_count * out_size, 0, output_units);
    // The byte count leaves out the terminator, so that example returns 6 though 8 bytes were
    // written.
    return out_count * out_size;
}
