// The frame producer's own state and steps: the copies it keeps between calls, claiming and
// handing back frames, buffers, and the builders.
#pragma once

#include <cstddef>
#include <cstdint>

#include "display/frame_pool.h"

struct screen_image;

// Copies the producer keeps between calls to see what changed. Producer only.
struct saved_bytes {
    uint8_t* bytes = nullptr;
    size_t size = 0;
};
struct cell_position {
    int32_t column, row;  // 0-based; -1, -1 for none
};
extern saved_bytes previous_text_cells;  // cells as drawn into the last text frame
extern saved_bytes previous_pixels;      // one-byte pixels of the last palette graphics frame
extern uint32_t previous_palette[256];   // palette of the last text or palette frame
extern int32_t previous_blink_phase;     // 0 or 1
extern int32_t previous_cursor_phase;    // 0 or 1
extern cell_position previous_cursor_cell;
extern uint32_t previous_cursor_look;  // visible flag and shape of the cursor last drawn
extern bool previous_blink_enabled;    // the blink switch the last text frame was drawn with

// What a frame builder decided: a finished picture, nothing to show, or a buffer or saved copy
// that could not be allocated (the frame is given back and the next frame is drawn in full).
enum class FrameOutcome { Finished, Unchanged, Failed };

// A free frame (the highest-numbered) or else the oldest ready one, now writing with the next
// sequence; nullptr when every frame is writing or showing.
display_frame* claim_frame();
void finish_frame(display_frame& frame);
void give_back_frame(display_frame& frame);
// The newest frame that is ready or showing, other than the one being written; nullptr if none.
const display_frame* newest_shown_frame();
// Makes the frame's pixels the picture of previous (a ready or showing frame of the same
// size): only the pixels changed since the picture it holds are copied when the recent frames
// tell which, else all of them. The frame records previous as its base.
void copy_picture(display_frame& frame, const display_frame& previous);
// Grows the frame's buffer to width x height colours when needed and sets its size.
bool size_frame_buffer(display_frame& frame, int32_t width, int32_t height);
// Makes a saved copy exactly size bytes (contents undefined); false when it cannot.
bool resize_saved(saved_bytes& saved, size_t size);

// Whether the software page is drawn at all (its position in the renderer's layer order).
bool software_page_shown();

// The builders by kind of display image; each sets nothing but the frame and its saved copies.
FrameOutcome build_text_frame(display_frame& frame, const screen_image& image);
FrameOutcome build_true_colour_frame(display_frame& frame, const screen_image& image);
FrameOutcome build_palette_frame(display_frame& frame, screen_image& image);
