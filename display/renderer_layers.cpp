// The software page layer, the black bars, and drawing an image onto the window.
#include "display/frame_pool.h"
#include "display/private/gl_state.h"
#include "display/private/hardware_image.h"
#include "display/private/renderer_state.h"
#include "display/private/texture.h"
#include "display/renderer.h"
#include "errors/errors.h"

namespace {
// A new frame of the same size goes into the texture already made (cheaper than a new texture,
// with the same picture); otherwise the old texture is freed and a new one made. Returns the
// record of the software page's handle, nullptr when that handle names no image.
hardware_img* refresh_software_texture(const display_frame& frame, bool is_new) {
    int32_t& handle = renderer.software_screen_hardware_frame;
    if (handle != 0) {
        hardware_img* image = find_hardware_img(handle);
        if (!is_new) return image;
        renderer.texture_sequence = 0;
        if (image && image->width == frame.width && image->height == frame.height &&
            replace_texture_pixels(image, frame.pixels)) {
            renderer.texture_sequence = frame.sequence.load(std::memory_order_relaxed);
            return image;
        }
        free_hardware_img(handle);
    }
    handle = create_hardware_img(frame.width, frame.height, frame.pixels, 0);
    hardware_img* image = find_hardware_img(handle);
    renderer.texture_sequence = image ? frame.sequence.load(std::memory_order_relaxed) : 0;
    return image;
}

// The 1 x 1 black image the bars are drawn with, made on first use (or again if it was lost).
hardware_img* bar_image() {
    if (hardware_img* black = find_hardware_img(renderer.bar_image)) return black;
    uint32_t black = 0;
    renderer.bar_image = create_hardware_img(1, 1, &black, 0);
    return find_hardware_img(renderer.bar_image);
}
}  // namespace

void draw_image_on_window(hardware_img* image, ImageRect source, ImageRect destination, bool smooth,
                          bool blend) {
    gl_use_image(image, smooth, blend);
    const bool padded = image->texture_kind != 0;
    const ImageQuad q = map_image_quad(renderer.view, source, destination,
                                       padded ? image->texture_width : image->width,
                                       padded ? image->texture_height : image->height);
    const float upper_xy[6] = {q.left, q.top, q.right, q.top, q.left, q.bottom};
    const float upper_uv[6] = {q.u1, q.v1, q.u2, q.v1, q.u1, q.v2};
    const float lower_xy[6] = {q.right, q.top, q.right, q.bottom, q.left, q.bottom};
    const float lower_uv[6] = {q.u2, q.v1, q.u2, q.v2, q.u1, q.v2};
    batch_add_triangle(upper_xy, upper_uv);
    batch_add_triangle(lower_xy, lower_uv);
}

void draw_software_layer(const display_frame& frame, bool is_new, bool blend) {
    hardware_img* image = refresh_software_texture(frame, is_new);
    if (renderer.software_screen_hardware_frame == 0) {
        alert("Invalid software_screen_hardware_frame!!");
        return;
    }
    if (!image) {
        alert("Invalid software_screen_hardware_frame!");
        return;
    }
    const ImageRect whole{0, 0, frame.width - 1, frame.height - 1};
    draw_image_on_window(image, whole, whole, renderer.view.smooth, blend);
    batch_flush();
}

// The window outside the view is covered in black, without blending.
void draw_bars(int32_t frame_width, int32_t frame_height) {
    hardware_img* black = bar_image();
    if (!black) return;
    const BarRects bars =
        bar_rects(renderer.view, frame_width, frame_height, renderer.window_width, renderer.window_height);
    for (int32_t i = 0; i < bars.count; ++i) {
        const ImageRect rect{bars.rect[i][0], bars.rect[i][1], bars.rect[i][2], bars.rect[i][3]};
        draw_image_on_window(black, {0, 0, 0, 0}, rect, false, false);
    }
    batch_flush();
}
