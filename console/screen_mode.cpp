// SCREEN: screen modes, rebuilding the screen pages, and active and visual page changes.
#include <cstring>

#include "console/console.h"
#include "console/private/console_state.h"
#include "console/private/error_numbers.h"
#include "console/private/image_store.h"
#include "console/private/screen_pause.h"
#include "display/frame_control.h"
#include "errors/errors.h"
#include "host/low_memory.h"

namespace {

struct TextGeometry {
    int32_t columns, rows;
};

bool is_screen_mode(int32_t mode) {
    return mode == 0 || mode == 1 || mode == 2 || (mode >= 7 && mode <= 13);
}

bool is_bad_page(int32_t page) { return page < 0 || page > kMaxPage; }

// An image a program makes the screen; false (error raised) when it cannot be one.
bool check_screen_handle(int32_t mode, bool* rebuild) {
    // Handle -5 names slot 5. INT32_MIN has no positive counterpart in 32 bits, so it is mapped to
    // slot 0 instead of being negated.
    int32_t slot = mode == INT32_MIN ? 0 : -mode;
    const screen_image* image = valid_image(slot);
    if (!image) {
        runtime_error(kInvalidHandle);
        return false;
    }
    // Another page of this screen cannot become page 0: the rebuild frees it.
    bool other_page = (image->flags & kScreenPage) && slot != page_slot(0);
    if (other_page || slot == printer_page_slot) {
        runtime_error(kIllegalFunctionCall);
        return false;
    }
    *rebuild = slot != page_slot(0);
    return true;
}

// Checks a passed mode; false (error raised) when it cannot be used.
bool check_mode(int32_t mode, bool* rebuild) {
    if (mode < 0) return check_screen_handle(mode, rebuild);
    if (!is_screen_mode(mode)) {
        runtime_error(kIllegalFunctionCall);
        return false;
    }
    const screen_image* page0 = valid_image(page_slot(0));
    // An entry other than -1 in width_request forces a rebuild even when the mode stays the same.
    bool requested = width_request[0] != -1 || width_request[1] != -1 || width_request[2] != -1;
    *rebuild = !page0 || page0->mode != mode || requested;
    return true;
}

TextGeometry old_text_geometry() {
    const screen_image* page0 = valid_image(page_slot(0));
    if (!page0) return {0, 0};
    return {image_columns(*page0), image_rows(*page0)};
}

void free_screen_pages() {
    select_display(0);  // the producer must not read a record being freed
    // Runs before the table is reset, because it finds the extra pages through the table and moves
    // selections on them to page 0.
    free_pages_above_zero();
    int32_t page0 = page_slot(0);
    // An image the program made the screen by handle stays the program's: it only loses its page
    // flag, so it can be named as a screen again. Any other page 0 is released.
    if (page0 && page0 == handle_screen_slot) {
        valid_image(page0)->flags &= ~kScreenPage;
    } else {
        release_slot(page0);
    }
    handle_screen_slot = 0;
    page_table_reset();
}

int32_t make_graphics_page_zero(int32_t mode, TextGeometry old) {
    if (mode == 13) {
        // Mode 13 pixels live in the emulated low memory, not in a block of their own, so whatever
        // the last use left there is cleared first.
        uint8_t* memory = low_memory + kGraphicsMemory;
        std::memset(memory, 0, kGraphicsMemorySize);
        return make_image(320, 200, 13, memory);
    }
    const ModeProperties& p = *mode_properties(mode);
    int32_t slot = make_image_with_memory(p.width, p.height, mode);
    screen_image* image = valid_image(slot);
    // Keeps the row count of a tall text screen by using 8-line glyphs: 480 pixel rows / 8 = 60
    // rows, and 350 / 8 = 43. Mode 13 has already returned above.
    bool tall_text = (mode >= 11 && old.columns == 80 && old.rows == 60) ||
                     ((mode == 9 || mode == 10) && old.columns == 80 && old.rows == 43);
    if (image && tall_text) apply_image_font(8, image);
    return slot;
}

int32_t make_page_zero(int32_t mode, TextGeometry old) {
    if (mode < 0) {
        // Recorded only now, as free_screen_pages has just used the previous value and set it to
        // 0.
        handle_screen_slot = -mode;
        return -mode;
    }
    if (mode != 0) return make_graphics_page_zero(mode, old);
    build_text_pages(old.columns, old.rows);
    return page_slot(0);
}

void rebuild_screen(int32_t mode) {
    // The geometry must be read while the old page 0 still exists; both text and graphics modes
    // choose their layout from it.
    TextGeometry old = old_text_geometry();
    free_screen_pages();
    int32_t slot = make_page_zero(mode, old);
    screen_image* image = valid_image(slot);
    if (!image) {
        runtime_error(kScreenOutOfMemory);
        return;
    }
    image->flags |= kScreenPage;
    page_table_set(0, slot);
    select_destination(slot);
    select_source(slot);
    select_display(slot);
    // An image adopted by handle can carry drawing settings from its earlier use, so angle and
    // scale start afresh.
    image->graphics.draw_angle = 0.0;
    image->graphics.draw_scale = 1.0;
    last_active_page = 0;
    key_line_redraw = 1;
    refresh_key_line();
}

// Colours and text view of a page that has just become the destination or been shown.
void reset_page_text_state() {
    screen_image* image = destination_image;
    if (!image) return;
    reset_page_colours();
    image->view_top = 1;
    // Only a row beyond the image's last one is moved, and the column is kept.
    if (image->cursor_row > image_rows(*image)) image->cursor_row = 1;
    image->view_bottom = static_cast<int16_t>(default_view_bottom(*image));
}

void change_active_page(int32_t page) {
    int32_t slot = get_page_image(page);
    screen_image* image = valid_image(slot);
    if (!image) return;
    // Naming the page that is already active leaves its colours and text view alone.
    if (slot != destination_slot || slot != source_slot) {
        select_destination(slot);
        select_source(slot);
        reset_page_text_state();
    }
    const screen_image* last = valid_image(page_slot(last_active_page));
    // The viewport, window and drawing position follow the program to the new graphics page. This
    // needs the old last_active_page, so that is updated afterwards.
    if (page != last_active_page && !image->text && last && last != image) {
        image->graphics = last->graphics;
    }
    last_active_page = page;
}

void change_visual_page(int32_t page) {
    int32_t slot = get_page_image(page);
    if (!slot || slot == display_slot) return;
    select_display(slot);
    // This acts on the destination page, which need not be the page now shown.
    reset_page_text_state();
}

// Whether naming these pages changes anything on the current screen; false on an error.
bool pages_change(bool active_passed, int32_t active, bool visual_passed, int32_t visual,
                  bool* change) {
    // get_page_image makes a page on first use, so a page that cannot be made is found here,
    // before any selection moves.
    if (active_passed) {
        int32_t slot = get_page_image(active);
        if (!slot) return false;
        *change |= slot != destination_slot || slot != source_slot;
    }
    if (visual_passed) {
        int32_t slot = get_page_image(visual);
        if (!slot) return false;
        *change |= slot != display_slot;
    }
    return true;
}

}  // namespace

// Goes straight to the rebuild, without the pending_error check or the display pause of
// set_screen_mode.
void build_start_screen() { rebuild_screen(0); }

// SCREEN: a new screen mode (or an image as the screen), then the active and visual pages.
void set_screen_mode(int32_t mode, int32_t colour_switch, int32_t active_page, int32_t visual_page,
                     int32_t spare, int32_t passed) {
    const PageChangeNote page_change;
    (void)colour_switch;  // accepted for compatibility; colour burst has no meaning here
    (void)spare;
    if (pending_error) return;
    // The bits of passed say which arguments were given: 1 mode, 4 active page, 8 visual page. A
    // plain SCREEN 0 (passed 1, mode 0) leaves default_screen_pending as it is; other calls clear
    // it.
    if (passed != 1 || mode != 0) default_screen_pending = 0;
    bool rebuild = false;
    if ((passed & 1) && !check_mode(mode, &rebuild)) return;
    bool active_passed = passed & 4, visual_passed = passed & 8;
    // An active page given alone is also shown: active page 2 without a visual page selects page 2
    // for both.
    if (active_passed && !visual_passed) {
        visual_page = active_page;
        visual_passed = true;
    }
    // Checked before the rebuild, so a bad page number leaves the current screen intact.
    if ((active_passed && is_bad_page(active_page)) ||
        (visual_passed && is_bad_page(visual_page))) {
        runtime_error(kIllegalFunctionCall);
        return;
    }
    bool change = rebuild;
    // Skipped for a rebuild, which would free the pages this makes or compares.
    if (!rebuild && !pages_change(active_passed, active_page, visual_passed, visual_page, &change))
        return;
    if (!change) return;
    bool paused = rebuild && pause_display_for_rebuild();
    if (rebuild) rebuild_screen(mode);
    // If the rebuild left an error pending, get_page_image gives 0 and both page changes do
    // nothing, yet the resume below still runs and lifts the pause.
    if (active_passed) change_active_page(active_page);
    if (visual_passed) change_visual_page(visual_page);
    resume_display_after_rebuild(paused);
}
