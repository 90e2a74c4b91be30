// The screen pages: page_table, pages made on first use and the freeing of extra pages.
#include <cstdlib>

#include "console/console.h"
#include "console/private/error_numbers.h"
#include "console/private/image_store.h"
#include "errors/errors.h"

int32_t handle_screen_slot = 0;
int32_t last_active_page = 0;

namespace {

int32_t page_slots[kMaxPage + 1];  // slot of each page, 0 = no image yet
int32_t page_entries = 1;          // entries in use, grown on demand to page + 1

// Shares page 0's palette, as the pages of one screen show with one set of colours.
void share_page_zero_palette(screen_image* page, const screen_image* page0) {
    if (!page0->palette || !page->palette) return;
    if (page->flags & kOwnsPalette) std::free(page->palette);
    page->flags &= ~kOwnsPalette;
    page->palette = page0->palette;
}

// Another page like page 0: its size, mode, font and palette. Slot 0 when there is no memory.
int32_t make_page_image(const screen_image& page0) {
    int32_t slot = make_image_with_memory(page0.width, page0.height, page0.mode);
    screen_image* image = valid_image(slot);
    if (!image) {
        runtime_error(kOutOfMemory);
        return 0;
    }
    share_page_zero_palette(image, &page0);
    image->flags |= kScreenPage;
    apply_image_font(page0.font, image);
    return slot;
}

}  // namespace

int32_t page_slot(int32_t page) {
    if (page < 0 || page >= page_entries) return 0;
    return page_slots[page];
}

int32_t page_count() { return page_entries; }

void page_table_reset() {
    for (int32_t& slot : page_slots) slot = 0;
    page_entries = 1;
}

bool page_table_set(int32_t page, int32_t slot) {
    if (page < 0 || page > kMaxPage) return false;
    if (page >= page_entries) page_entries = page + 1;
    page_slots[page] = slot;
    return true;
}

int32_t get_page_image(int32_t page) {
    if (pending_error) return 0;
    if (page < 0 || page > kMaxPage || !valid_image(page_slots[0])) {
        runtime_error(kIllegalFunctionCall);
        return 0;
    }
    if (page >= page_entries) page_entries = page + 1;
    if (!page_slots[page]) page_slots[page] = make_page_image(*valid_image(page_slots[0]));
    return page_slots[page];
}

void free_pages_above_zero() {
    int32_t page0 = page_slots[0];
    for (int32_t page = 1; page < page_entries; ++page) {
        int32_t slot = page_slots[page];
        if (!slot) continue;
        if (destination_slot == slot) select_destination(page0);
        if (source_slot == slot) select_source(page0);
        if (display_slot == slot) select_display(page0);
        release_slot(slot);
        page_slots[page] = 0;
    }
}
