// Text console: screen images and pages, the text output engine and the console statements.
// Everything here runs on the program thread unless a line says otherwise.
#pragma once

#include <atomic>
#include <cstdint>

#include "console/screen.h"

struct string_desc;

// Image table and selections.
void images_init();                              // empty table, slots 0 and 1 taken
screen_image* image_at_slot(int32_t slot);       // the record of a slot (records never move)
int32_t image_slot_count();                      // slots handed out so far
extern screen_image* destination_image;          // receives all text output
extern screen_image* source_image;               // read back by POINT/SCREEN functions
extern std::atomic<screen_image*> display_image; // shown; read by the frame producer thread
extern int32_t default_screen_pending;           // 1 until WIDTH, SCREEN or the first LOCATE
extern int32_t width_request[3];                 // columns, rows, font; -1 = not requested

// SCREEN; passed: 1 mode, 4 active page, 8 visual page.
void set_screen_mode(int32_t mode, int32_t colour_switch, int32_t active_page,
                     int32_t visual_page, int32_t spare, int32_t passed);
// WIDTH for the screen (device 0) and the printer (device 2); passed: 1 columns, 2 rows.
void set_width(int32_t device, int32_t columns, int32_t rows, int32_t passed);
int32_t get_page_image(int32_t page);            // slot of a screen page, made on first use
int32_t new_image(int32_t width, int32_t height, int32_t mode, int32_t passed);
int32_t copy_image(int32_t handle, int32_t mode, int32_t passed);
void free_image(int32_t handle, int32_t passed);
void copy_image_contents(int32_t from, int32_t to); // PCOPY
void set_destination(int32_t handle);
void set_source(int32_t handle);
int32_t get_destination();
int32_t get_source();
int32_t get_display();
void set_image_font(int32_t font, screen_image* image);
void reset_page_colours();
bool font_is_builtin(int32_t font);             // true for the built-in fonts 8, 9 and 14-17
int32_t glyph_width_px(int32_t font);           // glyph cell width; 8 for a font not built in
int32_t glyph_height_px(int32_t font);          // glyph cell height; 16 for a font not built in
int32_t image_rows(const screen_image& image);  // text rows: cells, or height / glyph height
int32_t cursor_row_query();    // CSRLIN
int32_t cursor_column_query(); // POS

// Text output.
void print_text(string_desc* s, int32_t newline);
void fit_item(string_desc* s);
void print_comma_zone();
string_desc* tab_text(int32_t column);
string_desc* spc_text(int32_t count);
void new_line();
// Told of each line end on the visible text page before the cursor moves: the cursor's row and
// whether the text view scrolls. Set once at start-up (the transcript).
using LineEndObserver = void (*)(const screen_image& page, int32_t cursor_row, bool scrolls);
void set_line_end_observer(LineEndObserver observer);
void draw_glyph(uint32_t code);
void set_control_chars(int32_t value);
int32_t control_chars_state();
void printer_print(string_desc* s, int32_t newline); // LPRINT
int32_t printer_position(int32_t port);              // LPOS

// Console statements.
void clear_screen(int32_t method, uint32_t fill, int32_t passed);           // CLS
void set_colors(uint32_t fg, uint32_t bg, uint32_t border, int32_t passed); // COLOR
void locate_cursor(int32_t row, int32_t column, int32_t visible, int32_t start, int32_t stop,
                   int32_t passed);                                          // LOCATE
void set_text_view(int32_t top, int32_t bottom, int32_t passed);            // VIEW PRINT
void key_line_on();                                                          // KEY ON
void key_line_off();                                                         // KEY OFF
void key_list();                                                             // KEY LIST
void set_soft_key(int32_t number, string_desc* text);                       // KEY n, text
void refresh_key_line();

// Builds the start-up screen state from scratch: image table, text memory, mode 0. Tests too.
void console_init();
