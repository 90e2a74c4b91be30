// The functions programs read the mouse with: stepping through the queue and reading the
// current message's position, buttons, wheel and movement.
#include <algorithm>
#include <atomic>

#include "console/console.h"
#include "console/screen.h"
#include "display/mouse.h"
#include "display/private/mouse_queue.h"
#include "errors/errors.h"

namespace {

constexpr int32_t kIllegalFunctionCall = 5;

MouseReader reader;  // program thread only
// Set by the program thread's first mouse read; read by the window thread, whose plain left
// drags select text only while the program has not read the mouse.
std::atomic<bool> mouse_was_read{false};

void note_read() { mouse_was_read.store(true, std::memory_order_relaxed); }

// A frame pixel in the shown screen's units: text cells (1-based) or pixels (0-based).
int32_t screen_units(int32_t frame_px, bool across) {
    const screen_image* image = display_image.load(std::memory_order_acquire);
    if (!image) return frame_px;
    const int32_t extent = across ? image->width : image->height;
    if (!image->text) return std::clamp(frame_px, 0, std::max(0, extent - 1));
    const int32_t cell_px = across ? glyph_width_px(image->font) : glyph_height_px(image->font);
    if (cell_px <= 0) return 1;
    return std::clamp(frame_px / cell_px + 1, 1, std::max(1, extent));
}

}  // namespace

void mouse_reader_reset() {
    reader = MouseReader{};
    mouse_was_read.store(false, std::memory_order_relaxed);
}

bool mouse_read_by_program() { return mouse_was_read.load(std::memory_order_relaxed); }

int32_t mouse_next_message() {
    note_read();
    const mouse_queue* queue = the_mouse_queue();
    return queue && mouse_reader_step(*queue, &reader) ? -1 : 0;
}

int32_t mouse_x() {
    note_read();
    return screen_units(reader.current.frame_x, true);
}
int32_t mouse_y() {
    note_read();
    return screen_units(reader.current.frame_y, false);
}

int32_t mouse_button(int32_t button) {
    static constexpr uint32_t kBits[] = {kMouseLeft, kMouseRight, kMouseMiddle};
    note_read();
    if (button < 1 || button > 3) {
        runtime_error(kIllegalFunctionCall);
        return 0;
    }
    return (reader.current.buttons & kBits[button - 1]) ? -1 : 0;
}

int32_t mouse_wheel() {
    note_read();
    if (reader.current.buttons & kMouseWheelUp) return -1;
    if (reader.current.buttons & kMouseWheelDown) return 1;
    return 0;
}

int32_t mouse_move_x() { return reader.current.move_x; }
int32_t mouse_move_y() { return reader.current.move_y; }
mouse_message mouse_current_message() { return reader.current; }
