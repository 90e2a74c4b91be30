// Console-internal view of the image table: slots, image making, pages, selections, metrics.
#pragma once

#include <cstddef>
#include <cstdint>

#include "console/console.h"
#include "console/screen.h"

// Per-mode properties of a new image.
struct ModeProperties {
    uint16_t width, height;  // size that SCREEN creates; 0 for modes of any size
    uint8_t bytes_per_pixel, bits_per_pixel;
    int32_t font;
    uint32_t fg_color, bg_color;
};
// Modes 0, 1, 2, 7-13, 256 and 32; null for every other number.
const ModeProperties* mode_properties(int32_t mode);

// Text cells and pixel sizes stay inside what the record's 16-bit fields can hold: text
// columns and rows must fit the signed cursor fields, pixel sizes the unsigned size fields.
inline constexpr int32_t kMaxTextSize = 32767;
inline constexpr int32_t kMaxPixelSize = 65535;
// Highest screen page number a program may name; keeps page_table a sane size.
inline constexpr int32_t kMaxPage = 1023;

inline constexpr uint16_t kBlankCell = 0x0720;  // character 32, attribute 7 (little-endian)
inline constexpr size_t kPaletteBytes = 256 * 4;  // 256 colours of 4 bytes

// Slots. take_slot raises the critical errors of a table that cannot grow and then gives 0.
int32_t take_slot();
void release_slot(int32_t slot);          // frees owned pixels and palette; ignores bad slots
screen_image* valid_image(int32_t slot);  // null unless the slot holds an image
bool image_slot_is_valid(int32_t slot);

// Making images: the slot number, or 0 on failure (bad size or mode, no memory).
int32_t make_image(int32_t width, int32_t height, int32_t mode, uint8_t* memory);
int32_t make_image_with_memory(int32_t width, int32_t height, int32_t mode);
// Sets the fields of a new image of the image's mode and size (palette reset, cursor home).
void init_image_fields(screen_image* image, int32_t width, int32_t height, int32_t mode);
// Font change without argument checks; callers pass a built-in font.
void apply_image_font(int32_t font, screen_image* image);

// Text columns of an image: cells for text, width / glyph width for graphics.
int32_t image_columns(const screen_image& image);
size_t image_byte_size(const screen_image& image);
// The last row of the text view when none is set: the row above the bottom one, at least 1.
int32_t default_view_bottom(const screen_image& image);

// Screen pages.
int32_t page_slot(int32_t page);  // 0 when the page has no image yet or is out of range
int32_t page_count();             // entries of page_table
void page_table_reset();          // one entry, 0
bool page_table_set(int32_t page, int32_t slot);
void free_pages_above_zero();       // frees pages 1 and up; selections on them go to page 0
extern int32_t handle_screen_slot;  // image a program made the screen by handle, 0 none
extern int32_t last_active_page;
extern int32_t printer_page_slot;  // the LPRINT page, 0 until first used

// Selections by slot (slot 0 selects nothing).
extern int32_t destination_slot, source_slot, display_slot;
void select_destination(int32_t slot);
void select_source(int32_t slot);
void select_display(int32_t slot);
// Slot named by a handle (negative) or a screen page (0 and up); raises 258 for a bad handle.
int32_t resolve_image(int32_t handle_or_page);

// The emulated memory blocks that pages live in.
uint8_t* text_memory();
inline constexpr int32_t kTextMemorySize = 65536;
inline constexpr int32_t kGraphicsMemorySize = 64000;
