// Text attribute bytes to palette indexes, and the blink switch that decides what bit 7 means.
#include "display/fonts.h"
#include "display/frame_control.h"
#include "errors/errors.h"

std::atomic<bool> blink_enabled{true};

text_colours decode_text_attribute(uint8_t attribute, int blink_phase) {
    const bool blinking_mode = blink_enabled.load(std::memory_order_relaxed);
    text_colours colours;
    colours.fg = attribute & 15;
    colours.bg = blinking_mode ? (attribute >> 4) & 7 : attribute >> 4;
    // In the hidden phase a blinking character takes its background colour and vanishes.
    if (blinking_mode && (attribute & 0x80) && blink_phase == 1) colours.fg = colours.bg;
    return colours;
}

void set_blink_switch(int32_t value) {
    if (pending_error) return;
    blink_enabled.store(value == 1, std::memory_order_relaxed);
    note_page_changed();  // the same cells now show another way
}

int32_t blink_switch_state() { return blink_enabled.load(std::memory_order_relaxed) ? -1 : 0; }

// The VGA attribute mode control register's bit 3 selects blinking over bright backgrounds.
void attribute_controller_write(uint8_t value) {
    blink_enabled.store((value & 8) != 0, std::memory_order_relaxed);
    note_page_changed();
}
