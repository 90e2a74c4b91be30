// Graphics frames: 32-bit pages copied as they are, palette pages converted through the palette.
#include <algorithm>
#include <cstring>

#include "console/screen.h"
#include "display/fonts.h"
#include "display/frame_control.h"
#include "display/private/frame_producer.h"
#include "platform/platform.h"

namespace {

constexpr int32_t kMonoEntries = 4;        // mode 10 attributes 0-3
constexpr uint32_t kLastPseudoColour = 8;  // mono_pseudo_colours has nine entries

// Mode 10: attributes 0-3 name pseudo-colours in palette entries 4-7; the colours behind them
// alternate every 512 ms (bit 9 of the clock). A number above 8 shows as the highest level.
void rebuild_mono_palette(screen_image& image) {
    // An image without its own palette is drawn with default_palette, so there is nothing to
    // rebuild.
    if (!image.palette) return;
    const int phase = (clock_ms() >> 9) & 1;
    for (int32_t i = 0; i < kMonoEntries; ++i) {
        // The clamp keeps the index inside the table: a stored 12 is looked up as 8.
        const uint32_t pseudo = std::min(image.palette[kMonoEntries + i], kLastPseudoColour);
        // This writes into the image's own palette, so a phase flip can make the palette
        // comparison fail and redraw the page even when no pixel changed.
        image.palette[i] = mono_pseudo_colours[phase][pseudo];
    }
}

bool same_size(const display_frame& frame, const screen_image& image) {
    // A frame without pixels counts as a different size, which keeps the caller's memcmp off a
    // null pointer.
    return frame.width == image.width && frame.height == image.height && frame.pixels;
}

// Pixels are one byte each, and pixel_count must equal previous_pixels.size or the comparison runs
// past the saved copy.
bool same_palette_graphics(const screen_image& image, const uint32_t* palette, size_t pixel_count,
                           int32_t colours) {
    return std::memcmp(image.pixels, previous_pixels.bytes, pixel_count) == 0 &&
           std::memcmp(palette, previous_palette, size_t(colours) * 4) == 0 &&
           previous_frame_valid.load(std::memory_order_relaxed);
}

}  // namespace

FrameOutcome build_true_colour_frame(display_frame& frame, const screen_image& image) {
    const size_t bytes = size_t(image.width) * image.height * 4;
    const display_frame* previous = newest_shown_frame();
    if (!force_full_frame.load(std::memory_order_relaxed) && previous &&
        previous_frame_valid.load(std::memory_order_relaxed) && same_size(*previous, image)) {
        // The comparison is with the newest shown frame itself, so no separate copy of the page is
        // kept.
        if (!software_page_shown() || std::memcmp(image.pixels, previous->pixels, bytes) == 0) {
            return FrameOutcome::Unchanged;
        }
    }
    if (!size_frame_buffer(frame, image.width, image.height)) return FrameOutcome::Failed;
    std::memcpy(frame.pixels, image.pixels, bytes);
    return FrameOutcome::Finished;
}

FrameOutcome build_palette_frame(display_frame& frame, screen_image& image) {
    // Must come before the palette is compared or saved, or a blink phase would be missed.
    if (image.mode == 10) rebuild_mono_palette(image);
    const uint32_t* palette = image.palette ? image.palette : default_palette;
    const size_t pixel_count = size_t(image.width) * image.height;
    // 4 bits give 16 colours, so 64 palette bytes are compared; depths above 8 are capped at 256
    // colours.
    const int32_t colours = 1 << std::min<int32_t>(image.bits_per_pixel, 8);
    // After a resize the saved pixels match no earlier page, so that path skips the comparison and
    // builds the frame.
    if (pixel_count == previous_pixels.size) {
        if (!force_full_frame.load(std::memory_order_relaxed) &&
            (!software_page_shown() ||
             same_palette_graphics(image, palette, pixel_count, colours))) {
            return FrameOutcome::Unchanged;
        }
    } else if (!resize_saved(previous_pixels, pixel_count)) {
        return FrameOutcome::Failed;
    }
    if (!size_frame_buffer(frame, image.width, image.height)) return FrameOutcome::Failed;
    std::memcpy(previous_pixels.bytes, image.pixels, pixel_count);
    std::memcpy(previous_palette, palette, size_t(colours) * 4);
    // Converting from the saved copy keeps frame and copy in step if the page is written
    // meanwhile; the next comparison then finds the late change.
    const uint8_t* indexes = previous_pixels.bytes;
    for (size_t i = 0; i < pixel_count; ++i) frame.pixels[i] = previous_palette[indexes[i]];
    return FrameOutcome::Finished;
}
