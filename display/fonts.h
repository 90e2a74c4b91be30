// Built-in fonts, palettes and the code-page table.
#pragma once

#include <atomic>
#include <cstdint>

struct screen_image;

inline constexpr int kFontCount = 32; // font numbers 0-31 are built in (8, 9, 14-17 exist)

extern const uint8_t font_8x8[256 * 64];   // one byte per pixel, 0x00 or 0xFF
extern const uint8_t font_8x16[256 * 128]; // one byte per pixel, 0x00 or 0xFF
extern int32_t font_width[kFontCount];
extern int32_t font_height[kFontCount];
extern int32_t font_flags[kFontCount];

struct glyph_info {
    const uint8_t* bits; // first row of the glyph, 8 bytes per row
    int32_t height;      // rows
    int32_t width;       // screen pixels across
    bool doubled;        // each source pixel covers two screen pixels
};
glyph_info glyph_lookup(int32_t font, uint8_t code);

struct text_colours {
    uint8_t fg, bg; // palette indexes
};
// Blink phase 1 is the hidden phase of blinking characters.
text_colours decode_text_attribute(uint8_t attribute, int blink_phase);

extern uint32_t default_palette[256]; // 0xAARRGGBB, alpha 0xFF
extern uint32_t ega_palette[64];
extern uint32_t mono_pseudo_colours[2][9];
// True: attribute bit 7 blinks and backgrounds have 8 colours; false: 16 backgrounds, no blink.
// Written by the program thread (blink switch, attribute-controller port); read by the producer.
extern std::atomic<bool> blink_enabled;
// Blink switch: 1 turns blinking on, any other value off. Program thread.
void set_blink_switch(int32_t value);
// The blink switch as a BASIC truth value: -1 on, 0 off.
int32_t blink_switch_state();
// A write to the VGA attribute-controller port 0x3C0: bit 3 of the value is the blink switch.
void attribute_controller_write(uint8_t value);

// Fills the fonts' metrics, the master palettes and the code-page table. Start-up (and tests).
void fonts_and_palettes_init();
// Fills an image's palette with its mode's defaults.
void reset_palette(screen_image* image);

extern uint16_t codepage_table[256];
int32_t codepage_set(int32_t code_point, int32_t code);
int32_t codepage_get(int32_t code);
int32_t codepage_find(int32_t code_point);
// The code 0x80-0xFE that the code-page table shows as the code point, -1 when none: how a
// character typed or pasted beyond ASCII becomes a byte. Any thread (no error is raised).
int32_t codepage_byte_of(char32_t code_point);
enum class TextUnits : int32_t { Codepage8 = 1, Utf16 = 2, Utf32 = 4 }; // value: bytes per unit
// Converts input_bytes of text (rounded down to whole units) into UTF-16 or UTF-32 units ending
// in one zero unit; 8-bit input goes through codepage_table. Output stops where the terminator
// would no longer fit in output_bytes. Returns the bytes written without the terminator (0 and
// nothing written when the output is 8-bit, which is not a conversion target).
int32_t codepage_convert(const void* input, int32_t input_bytes, TextUnits input_units,
                         void* output, int32_t output_bytes, TextUnits output_units);
