// INPUT's own cursor on graphics destinations.
#pragma once

#include <cstdint>

struct screen_image;

// The cursor cell's pixels inverted (XOR fg_color) while it shows. A built-in font on a
// palette image gives a steady whole-cell cursor; other fonts and 32-bit images a blinking
// one-pixel bar. Text destinations are left to the frame producer.
struct GraphicsCursor {
    screen_image* image = nullptr;
    bool drawn = false;
};

// Draws or hides the cursor for the blink phase of now_ms.
void graphics_cursor_update(GraphicsCursor* cursor, int64_t now_ms);
void graphics_cursor_remove(GraphicsCursor* cursor);
// Whether the cursor blinks on the program thread's clock, so that a wait for keys must
// wake up in time to redraw it.
bool graphics_cursor_blinks(const GraphicsCursor& cursor);
