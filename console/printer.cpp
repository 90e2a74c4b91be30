// LPRINT and LPOS: printing through the text engine onto an off-screen printer page.
#include <cstring>

#include "console/console.h"
#include "console/private/console_state.h"
#include "console/private/error_numbers.h"
#include "console/private/image_store.h"
#include "errors/errors.h"

int32_t printer_active = 0;
int32_t printer_column = 1;
int32_t printer_width = 80;
int32_t printer_page_used = 0;
int32_t printer_page_slot = 0;

namespace {

// A sheet of 60 lines of 80 characters in 8 x 16 glyphs, black on white.
constexpr int32_t kPageWidthPx = 640, kPageHeightPx = 960, kPageLines = 60;
constexpr uint8_t kPaper = 15, kInk = 0;

void clear_page(screen_image* page) {
    std::memset(page->pixels, kPaper, image_byte_size(*page));
    page->cursor_col = 1;
    page->cursor_row = page->view_top;
    page->wrap_pending = 0;
}

int32_t make_printer_page() {
    int32_t slot = make_image_with_memory(kPageWidthPx, kPageHeightPx, 13);
    screen_image* page = valid_image(slot);
    if (!page) return 0;
    apply_image_font(16, page);
    page->fg_color = page->draw_color = kInk;
    page->bg_color = kPaper;
    page->view_bottom = kPageLines;
    clear_page(page);
    return slot;
}

}  // namespace

void printer_reset() {
    printer_active = 0;
    printer_column = 1;
    printer_width = 80;
    printer_page_used = 0;
    printer_page_slot = 0;
}

// No printer is attached, so a full page is handed to nothing and the sheet starts again.
void printer_page_full() {
    screen_image* page = valid_image(printer_page_slot);
    if (!page) return;
    clear_page(page);
    printer_page_used = 0;
}

// LPRINT: the text goes through print_text onto the printer page. A full page is handed over
// at once (there is nothing to print on), so no earlier hand-over is ever waited for and the
// time of the last output, which would time out a half-filled page, is not needed.
void printer_print(string_desc* s, int32_t newline) {
    if (pending_error) return;
    if (!valid_image(printer_page_slot)) printer_page_slot = make_printer_page();
    if (!printer_page_slot) {
        runtime_error(kOutOfMemory);
        return;
    }
    printer_active = 1;
    int32_t saved_destination = destination_slot;
    select_destination(printer_page_slot);
    print_text(s, newline);
    select_destination(saved_destination);
    printer_active = 0;
}

// LPOS: the printer's column.
int32_t printer_position(int32_t port) {
    if (pending_error) return 0;
    if (port < 0 || port > 3) {
        runtime_error(kIllegalFunctionCall);
        return 0;
    }
    return printer_column;
}
