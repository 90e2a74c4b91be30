// _NEWIMAGE, _COPYIMAGE, _FREEIMAGE and PCOPY: images that programs make, copy and free.
#include <cstdlib>
#include <cstring>

#include "console/console.h"
#include "console/private/error_numbers.h"
#include "console/private/image_store.h"
#include "display/frame_control.h"
#include "errors/errors.h"

namespace {

bool is_image_mode(int32_t mode) { return mode_properties(mode) != nullptr; }

// A new image without a mode looks like the destination: its palette, font and colours.
void take_destination_settings(screen_image* image) {
    const screen_image* from = destination_image;
    if (!from) return;
    if (image->palette && from->palette) std::memcpy(image->palette, from->palette, kPaletteBytes);
    if (font_is_builtin(from->font)) apply_image_font(from->font, image);
    image->fg_color = image->draw_color = from->fg_color;
    image->bg_color = from->bg_color;
    image->transparent_color = from->transparent_color;
    image->alpha_disabled = from->alpha_disabled;
    image->text_draw_mode = from->text_draw_mode;
}

// Gives a copied record memory of its own; false (slot released) when there is none.
bool own_copies(int32_t slot, const screen_image& from) {
    screen_image* image = image_at_slot(slot);
    size_t bytes = image_byte_size(from);
    image->pixels = static_cast<uint8_t*>(std::malloc(bytes ? bytes : 1));
    image->palette = from.palette ? static_cast<uint32_t*>(std::malloc(kPaletteBytes)) : nullptr;
    image->flags = (from.flags & ~(kScreenPage | kOwnsPalette)) | kOwnsPixels;
    if (image->palette) image->flags |= kOwnsPalette;
    if (!image->pixels || (from.palette && !image->palette)) {
        release_slot(slot);
        return false;
    }
    if (from.pixels) std::memcpy(image->pixels, from.pixels, bytes);
    if (from.palette) std::memcpy(image->palette, from.palette, kPaletteBytes);
    return true;
}

}  // namespace

// _NEWIMAGE: a blank image of a mode (passed) or of the destination's kind.
int32_t new_image(int32_t width, int32_t height, int32_t mode, int32_t passed) {
    if (pending_error) return -1;
    if (!passed) mode = destination_image ? destination_image->mode : 0;
    int32_t limit = mode == 0 ? kMaxTextSize : kMaxPixelSize;
    if (width < 1 || height < 1 || width > limit || height > limit || !is_image_mode(mode)) {
        runtime_error(kIllegalFunctionCall);
        return 0;
    }
    int32_t slot = make_image_with_memory(width, height, mode);
    screen_image* image = valid_image(slot);
    if (!image) return -1;
    if (!passed) take_destination_settings(image);
    return -slot;
}

// _COPYIMAGE: a new image with the same record and private copies of pixels and palette.
int32_t copy_image(int32_t handle, int32_t mode, int32_t passed) {
    if (pending_error) return -1;
    int32_t from_slot = resolve_image(handle);
    const screen_image* from = valid_image(from_slot);
    if (!from) return 0;
    // Mode 33 (a hardware image for the renderer) is not offered by this runtime.
    if ((passed & 1) && mode != from->mode) {
        runtime_error(kIllegalFunctionCall);
        return 0;
    }
    int32_t slot = take_slot();
    if (!slot) return -1;  // slot 0 is a real record, but never an image
    screen_image* image = image_at_slot(slot);
    *image = *from;             // records never move, so from stays good while the table grows
    image->lock_ref = nullptr;  // a memory lock belongs to the original only
    image->lock_id = 0;
    if (!own_copies(slot, *from)) return -1;
    return -slot;
}

// _FREEIMAGE: releases an image (the destination when no handle is passed); screen pages stay.
void free_image(int32_t handle, int32_t passed) {
    if (pending_error) return;
    int32_t slot = destination_slot;
    if (passed) {
        if (handle >= 0) {
            runtime_error(kIllegalFunctionCall);
            return;
        }
        slot = resolve_image(handle);
        if (!slot) return;
    }
    const screen_image* image = valid_image(slot);
    if (!image || (image->flags & kScreenPage) || slot == printer_page_slot) {
        runtime_error(image ? kIllegalFunctionCall : kInvalidHandle);
        return;
    }
    release_slot(slot);
    if (destination_slot == slot) select_destination(display_slot);
    if (source_slot == slot) select_source(display_slot);
}

// PCOPY: the cells or pixels of one image or page onto another of the same size and depth.
void copy_image_contents(int32_t from, int32_t to) {
    const PageChangeNote page_change;
    if (pending_error) return;
    auto slot_of = [](int32_t handle) {
        if (handle >= 0) return get_page_image(handle);
        return handle != INT32_MIN && image_slot_is_valid(-handle) ? -handle : 0;
    };
    int32_t from_slot = slot_of(from), to_slot = slot_of(to);
    if (pending_error) return;
    const screen_image* source = valid_image(from_slot);
    screen_image* target = valid_image(to_slot);
    bool same_shape = source && target && source->width == target->width &&
                      source->height == target->height &&
                      source->bytes_per_pixel == target->bytes_per_pixel;
    if (!same_shape || (source->bytes_per_pixel == 1 && target->mask < source->mask)) {
        runtime_error(kIllegalFunctionCall);
        return;
    }
    if (source == target || !source->pixels || !target->pixels) return;
    if (target->text) {
        cells_move(target->pixels, source->pixels, image_byte_size(*source) / 2);
    } else {
        std::memmove(target->pixels, source->pixels, image_byte_size(*source));
    }
}
