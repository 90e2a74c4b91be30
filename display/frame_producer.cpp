// produce_display_frame: one call of the frame producer, from the page read to the hand-over.
#include "display/private/frame_producer.h"

#include "console/console.h"
#include "display/fonts.h"
#include "display/frame_control.h"
#include "display/page_snapshot.h"
#include "display/renderer.h"
#include "errors/errors.h"

namespace {

bool is_known_font(int32_t font) {
    return font >= 0 && font < kFontCount && font_width[font] > 0 && font_height[font] > 0;
}

// The image's size in pixels as the mouse intake maps it; text cells need a built-in font
// (fonts loaded at run time are not drawn by this producer, so their pages show no frame).
bool note_frame_size(const screen_image& image) {
    int32_t width = image.width, height = image.height;
    if (image.mode == 0) {
        if (!is_known_font(image.font)) return false;
        width *= font_width[image.font];
        height *= font_height[image.font];
        note_text_cell_size(font_width[image.font], font_height[image.font]);
    } else {
        note_text_cell_size(0, 0);
    }
    frame_width.store(width, std::memory_order_relaxed);
    frame_height.store(height, std::memory_order_relaxed);
    return true;
}

FrameOutcome build_frame(display_frame& frame, screen_image& image) {
    if (!note_frame_size(image) || !image.pixels) return FrameOutcome::Failed;
    if (image.mode == 0) return build_text_frame(frame, image);
    if (image.bits_per_pixel == 32) return build_true_colour_frame(frame, image);
    return build_palette_frame(frame, image);
}

// True when a frame was finished.
bool make_frame() {
    display_frame* frame = claim_frame();
    if (!frame) {
        alert("Software frame buffer: Failed to find available frame");
        return false;
    }
    screen_image* image = display_image.load(std::memory_order_acquire);
    const FrameOutcome outcome = image ? build_frame(*frame, *image) : FrameOutcome::Unchanged;
    if (outcome == FrameOutcome::Finished) {
        finish_frame(*frame);
        return true;
    }
    // The saved copies may be half updated after a failure: the next frame starts afresh.
    if (outcome == FrameOutcome::Failed) {
        previous_frame_valid.store(false, std::memory_order_relaxed);
        frame->picture_sequence = 0;
    }
    give_back_frame(*frame);
    return false;
}

}  // namespace

bool software_page_shown() {
    return layer_order[kSoftwareLayer].load(std::memory_order_relaxed) != 0;
}

bool produce_display_frame() {
    if (screen_hidden.load(std::memory_order_relaxed)) {
        frame_produced.store(true, std::memory_order_release);
        return false;
    }
    bool finished = false;
    {
        const PageReadSection reading;  // no frame while a rebuild replaces the pages
        if (reading.open()) {
            finished = make_frame();
            serve_page_snapshot();
        }
    }
    int32_t one_more = -1;
    auto_display.compare_exchange_strong(one_more, 0, std::memory_order_relaxed);
    frame_produced.store(true, std::memory_order_release);
    return finished;
}
