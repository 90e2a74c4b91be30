// Console-internal state shared by the output engine and the console statements.
#pragma once

#include <cstdint>

#include "console/screen.h"

// Text output switches: control codes print as glyphs while either is set.
extern int32_t control_chars_off;
extern int32_t raw_print;  // set only while the function-key line is drawn

// LPRINT: output currently goes to the printer page.
extern int32_t printer_active;
extern int32_t printer_column;
extern int32_t printer_width;
extern int32_t printer_page_used;
void printer_reset();
void printer_page_full();  // the page is handed over (nothing prints) and cleared

// Function-key line.
extern int32_t key_line_wanted;
extern int32_t key_line_shown;
extern int32_t key_line_redraw;
// The key table entry of soft key 1-12: keys 11 and 12 keep their texts in the F11 and F12
// entries 30 and 31.
inline int32_t soft_key_entry(int32_t key) { return key <= 10 ? key : key + 19; }

// The start-up screen (SCREEN 0 on no screen at all), made whatever error may be pending.
void build_start_screen();
// The font of a requested text geometry: 8 x 16 glyphs, 8 x 14 for 43 rows, 8 x 8 for 50 rows,
// each drawn double width on 40 columns.
int32_t text_font_for(int32_t columns, int32_t rows);
// Builds the eight text pages of mode 0 after a screen of the given text geometry (0 x 0 when
// there was none).
void build_text_pages(int32_t old_columns, int32_t old_rows);

// The attribute of cells cleared with a fill colour in place of the image's bg_color.
inline uint8_t fill_attribute(const screen_image& image, uint32_t fill) {
    return static_cast<uint8_t>((image.fg_color & 15) | ((fill & 7) << 4) |
                                ((image.fg_color & 16) << 3));
}
// Fills text rows first..last (1-based, clipped to the image) with character 32.
void fill_text_rows(screen_image* image, int32_t first_row, int32_t last_row, uint8_t attribute);
