// The text pages of mode 0: their geometry, font and place in text memory at 0xB8000.
#include <algorithm>
#include <cstring>

#include "console/console.h"
#include "console/private/console_state.h"
#include "console/private/error_numbers.h"
#include "console/private/image_store.h"
#include "errors/errors.h"
#include "host/low_memory.h"

int32_t width_request[3] = {-1, -1, -1};
int32_t default_screen_pending = 0;

int32_t text_font_for(int32_t columns, int32_t rows) {
    int32_t font = rows == 43 ? 14 : rows == 50 ? 8 : 16;
    return columns == 40 ? font + 1 : font;
}

namespace {

constexpr int32_t kPagesPerScreen = 8;

struct TextScreen {
    int32_t columns, rows, font;
};

bool usable_size(int32_t value) { return value >= 1 && value <= kMaxTextSize; }

// The screen kept after a mode change without WIDTH: its tall and narrow forms survive.
TextScreen keep_old_geometry(int32_t old_columns, int32_t old_rows) {
    bool narrow = old_columns == 40, wide = old_columns == 80;
    if ((narrow || wide) && (old_rows == 50 || old_rows == 43))
        return {old_columns, old_rows, narrow ? 9 : 8};
    if (narrow && old_rows == 25) return {40, 25, 17};
    return {80, 25, 16};
}

TextScreen choose_geometry(int32_t old_columns, int32_t old_rows) {
    int32_t columns = usable_size(width_request[0]) ? width_request[0] : -1;
    int32_t rows = usable_size(width_request[1]) ? width_request[1] : -1;
    int32_t font = font_is_builtin(width_request[2]) ? width_request[2] : -1;
    if (columns == -1 && rows == -1) return keep_old_geometry(old_columns, old_rows);
    if (columns == -1) {
        columns = old_columns == 40 ? 40 : 80;
        return {columns, rows, text_font_for(columns, rows)};
    }
    if (rows == -1) rows = old_rows == 43 || old_rows == 50 ? old_rows : 25;
    if (font == -1 || width_request[1] == -1) font = text_font_for(columns, rows);
    return {columns, rows, font};
}

// Bytes from one page to the next in text memory. The 25-row screens keep the CGA spacing of
// 2 KB and 4 KB and their usual fonts.
int32_t page_spacing(TextScreen* screen) {
    if (screen->columns == 40 && screen->rows == 25) {
        screen->font = 17;
        return 2048;
    }
    if (screen->columns == 80 && screen->rows == 25) {
        screen->font = 16;
        return 4096;
    }
    return screen->columns * screen->rows * 2;
}

// A page on the given text memory, or on memory of its own when it does not fit there.
bool make_text_page(int32_t page, const TextScreen& screen, uint8_t* memory) {
    int32_t slot = memory ? make_image(screen.columns, screen.rows, 0, memory)
                          : make_image_with_memory(screen.columns, screen.rows, 0);
    screen_image* image = valid_image(slot);
    if (!image) {
        runtime_error(kScreenOutOfMemory);
        return false;
    }
    apply_image_font(screen.font, image);
    image->flags |= kScreenPage;
    page_table_set(page, slot);
    return true;
}

void fill_text_memory() {
    uint8_t* memory = text_memory();
    for (int32_t i = 0; i < kTextMemorySize; i += 2) std::memcpy(memory + i, &kBlankCell, 2);
}

}  // namespace

uint8_t* text_memory() { return low_memory + kTextMemory; }

void build_text_pages(int32_t old_columns, int32_t old_rows) {
    TextScreen screen = choose_geometry(old_columns, old_rows);
    // A request is used up by the screen it made (all of it: a leftover value would rebuild the
    // screen again at every later SCREEN 0).
    width_request[0] = width_request[1] = width_request[2] = -1;
    int32_t page_bytes = page_spacing(&screen);
    int32_t pages_in_memory = std::min(kPagesPerScreen, kTextMemorySize / page_bytes);
    for (int32_t page = 0; page < kPagesPerScreen; ++page) {
        uint8_t* memory = page < pages_in_memory ? text_memory() + page * page_bytes : nullptr;
        if (!make_text_page(page, screen, memory)) return;
    }
    fill_text_memory();
}
