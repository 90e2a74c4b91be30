// WIDTH: text screen geometry, the font of graphics pages, the size of free images and the
// printer's line width.
#include <cstdlib>
#include <cstring>

#include "console/console.h"
#include "console/private/console_state.h"
#include "console/private/error_numbers.h"
#include "console/private/image_store.h"
#include "console/private/screen_pause.h"
#include "display/frame_control.h"
#include "errors/errors.h"

namespace {

constexpr int32_t kScreenDevice = 0;
constexpr int32_t kPrinterDevice = 2;

struct WidthArguments {
    bool columns_passed, rows_passed;
    int32_t columns, rows;
};

bool below_one(const WidthArguments& a) {
    return (a.columns_passed && a.columns < 1) || (a.rows_passed && a.rows < 1);
}

// Pages 1 and up are freed when a screen page changes size or font, which is only sound while
// the destination is page 0 (or no page at all).
bool destination_may_reshape(const screen_image& image) {
    return !(image.flags & kScreenPage) || destination_slot == page_slot(0);
}

void rebuild_text_screen(int32_t columns, int32_t rows, int32_t font) {
    width_request[0] = columns;
    width_request[1] = rows;
    width_request[2] = font;
    set_screen_mode(0, 0, 0, 0, 0, 1);
}

void width_of_text_screen(screen_image* image, const WidthArguments& a) {
    if (below_one(a) || (a.columns_passed && a.columns > kMaxTextSize) ||
        (a.rows_passed && a.rows > kMaxTextSize)) {
        runtime_error(kIllegalFunctionCall);
        return;
    }
    int32_t columns = a.columns_passed ? a.columns : image->width;
    int32_t rows = a.rows_passed ? a.rows : image->height;
    int32_t font = rows < 43 ? 16 : rows < 50 ? 14 : 8;
    if (columns <= 40) ++font;  // the double-width form of the same glyphs
    if (font == image->font && columns == image->width && rows == image->height) return;
    rebuild_text_screen(columns, rows, font);
}

// Sets an image's fields anew in place, keeping its colours and taking a new font.
void renew_image(screen_image* image, int32_t width, int32_t height, int32_t font) {
    uint32_t fg = image->fg_color, bg = image->bg_color;
    init_image_fields(image, width, height, image->mode);
    image->fg_color = image->draw_color = fg;
    image->bg_color = bg;
    apply_image_font(font, image);
}

// Gives an image a new size or font in place once change_pixels has replaced or cleared its
// pixels. A screen page is changed with the display paused, and pages 1 and up go with it.
template <typename ChangePixels>
void reshape_image(screen_image* image, int32_t width, int32_t height, int32_t font,
                   ChangePixels change_pixels) {
    bool page = image->flags & kScreenPage;
    bool paused = page && pause_display_for_rebuild();
    if (page) free_pages_above_zero();
    change_pixels();
    renew_image(image, width, height, font);
    resume_display_after_rebuild(paused);
}

void resize_free_image(screen_image* image, const WidthArguments& a) {
    int64_t glyph_w = glyph_width_px(image->font), glyph_h = glyph_height_px(image->font);
    int64_t width = a.columns_passed ? a.columns * glyph_w : image->width;
    int64_t height = a.rows_passed ? a.rows * glyph_h : image->height;
    if (below_one(a) || width > kMaxPixelSize || height > kMaxPixelSize ||
        !destination_may_reshape(*image)) {
        runtime_error(kIllegalFunctionCall);
        return;
    }
    if (width == image->width && height == image->height) return;
    size_t bytes = static_cast<size_t>(width * height) * image->bytes_per_pixel;
    auto* pixels = static_cast<uint8_t*>(std::calloc(1, bytes));
    if (!pixels) {
        runtime_error(kOutOfMemory);
        return;
    }
    reshape_image(image, static_cast<int32_t>(width), static_cast<int32_t>(height), image->font,
                  [image, pixels] {
                      if (image->flags & kOwnsPixels) std::free(image->pixels);
                      image->pixels = pixels;
                      image->flags |= kOwnsPixels;
                  });
}

// The font whose cells divide the page into the requested text size, 0 when none does.
int32_t matching_graphics_font(const screen_image& image, const WidthArguments& a) {
    int32_t mode = image.mode;
    bool ega = mode == 9 || mode == 10, vga = mode == 11 || mode == 12;
    if (below_one(a)) return 0;
    if (a.columns_passed && int64_t{a.columns} * 8 != image.width) return 0;
    if (!a.rows_passed) return (ega || vga) && image.font > 8 ? image.font : 8;
    int64_t rows = a.rows;
    if (image.height == rows * 8) return 8;
    if (ega && image.height == rows * 14) return 14;
    if (vga && image.height == rows * 16) return 16;
    if (image.height == 350 && rows == 43) return 8;  // the EGA 43-line mode
    return 0;
}

void change_graphics_font(screen_image* image, int32_t font) {
    if (!destination_may_reshape(*image)) {
        runtime_error(kIllegalFunctionCall);
        return;
    }
    // A program's WINDOW coordinates would be applied again here; the graphics statements that
    // set them are not part of this runtime, so the renewed defaults stand.
    reshape_image(image, image->width, image->height, font, [image] {
        if (image->pixels) std::memset(image->pixels, 0, image_byte_size(*image));
    });
}

bool is_text_switch(const WidthArguments& a) {
    bool columns_ok = !a.columns_passed || a.columns == 40 || a.columns == 80;
    bool rows_ok = !a.rows_passed || a.rows == 25 || a.rows == 43 || a.rows == 50;
    return columns_ok && rows_ok;
}

void width_of_graphics_page(screen_image* image, const WidthArguments& a) {
    int32_t font = matching_graphics_font(*image, a);
    if (font) {
        if (font != image->font) change_graphics_font(image, font);
        return;
    }
    if (!is_text_switch(a)) {
        runtime_error(kIllegalFunctionCall);
        return;
    }
    int32_t columns = a.columns_passed ? a.columns : -1, rows = a.rows_passed ? a.rows : -1;
    int32_t font_request = a.columns_passed && a.rows_passed ? text_font_for(columns, rows) : -1;
    rebuild_text_screen(columns, rows, font_request);
}

void set_printer_width(int32_t columns, int32_t passed) {
    if (passed != 1 || columns < 1 || columns > 255) {
        runtime_error(kIllegalFunctionCall);
        return;
    }
    printer_width = columns;
}

}  // namespace

// WIDTH: columns and rows of the screen (device 0) or the printer's line width (device 2).
void set_width(int32_t device, int32_t columns, int32_t rows, int32_t passed) {
    const PageChangeNote page_change;
    if (pending_error) return;
    if (device == kPrinterDevice) {
        set_printer_width(columns, passed);
        return;
    }
    if (device != kScreenDevice) {
        runtime_error(kIllegalFunctionCall);
        return;
    }
    default_screen_pending = 0;
    WidthArguments a{(passed & 1) != 0, (passed & 2) != 0, columns, rows};
    screen_image* image = destination_image;
    if ((!a.columns_passed && !a.rows_passed) || !image) {
        runtime_error(kIllegalFunctionCall);
        return;
    }
    if (image->text) {
        width_of_text_screen(image, a);
    } else if (image->mode == 32 || image->mode == 256) {
        resize_free_image(image, a);
    } else {
        width_of_graphics_page(image, a);
    }
}
