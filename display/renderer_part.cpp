// Showing a frame that changes part of the picture on the window: only the changed texels are
// uploaded, and only the window pixels that show them are drawn and presented.
#include <GL/glew.h>

#include <cstring>

#include "display/frame_pool.h"
#include "display/private/hardware_image.h"
#include "display/private/renderer_state.h"
#include "display/private/texture.h"
#include "display/renderer.h"
#include "host/control.h"
#include "platform/present_part.h"

namespace {

// A frame built on the picture the window shows whole, with the window and the view as they
// were and no hardware images over it, changes only its changed pixels on the window.
bool only_part_changed(const display_frame& frame) {
    return frame.base_sequence != 0 && frame.base_sequence == renderer.presented_sequence &&
           renderer.texture_sequence == renderer.presented_sequence &&
           renderer.window_width == renderer.presented_window_width &&
           renderer.window_height == renderer.presented_window_height &&
           renderer.view == renderer.presented_view && !hardware_commands_ever_submitted() &&
           !program_paused.load(std::memory_order_relaxed) && window_part_presentable();
}

bool gl_draws_on_the_cpu() {
    if (renderer.software_rasteriser < 0) {
        const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        renderer.software_rasteriser =
            name && (std::strstr(name, "llvmpipe") || std::strstr(name, "softpipe") ||
                     std::strstr(name, "swrast"));
    }
    return renderer.software_rasteriser == 1;
}

// At one window pixel per frame pixel, GL would show the changed pixels exactly as they are.
// When the CPU rasterises, putting them on the window directly skips waking the rasteriser's
// threads and waiting for its own put.
bool put_directly(const display_frame& frame) {
    const View& view = renderer.view;
    if (view.scale_x != 1.0f || view.scale_y != 1.0f || !gl_draws_on_the_cpu() ||
        !window_takes_frame_pixels() ||
        layer_order[kSoftwareLayer].load(std::memory_order_relaxed) != 1) {
        return false;
    }
    const PixelRect& part = frame.changed;
    put_frame_pixels(frame.pixels, frame.width, frame.height, part.x, part.y, part.width,
                     part.height, view.x0 + part.x, view.y0 + part.y);
    return true;
}

// Every layer is drawn as for a whole frame, but the scissor keeps the rasteriser, which may
// be the CPU, to the part; then only the part of the back buffer is presented.
void draw_and_present_part(const display_frame& frame) {
    const PixelRect& changed = frame.changed;
    const WindowRect part =
        window_rect_of(renderer.view, changed.x, changed.y, changed.width, changed.height,
                       frame.width, frame.height, renderer.window_width, renderer.window_height);
    if (part.width <= 0 || part.height <= 0) return;
    glEnable(GL_SCISSOR_TEST);
    glScissor(part.x, renderer.window_height - part.y - part.height, part.width, part.height);
    draw_layers(frame, false);
    glDisable(GL_SCISSOR_TEST);
    present_window_part(part.x, part.y, part.width, part.height, renderer.window_height);
}

}  // namespace

bool draw_only_changed_part(const display_frame& frame) {
    if (!only_part_changed(frame)) return false;
    hardware_img* image = find_hardware_img(renderer.software_screen_hardware_frame);
    if (!image || image->width != frame.width || image->height != frame.height ||
        !replace_texture_part(image, frame.pixels, frame.changed)) {
        return false;
    }
    renderer.texture_sequence = renderer.presented_sequence =
        frame.sequence.load(std::memory_order_relaxed);
    if (!frame.changed.empty() && !put_directly(frame)) draw_and_present_part(frame);
    return true;
}

void remember_presented(uint64_t sequence) {
    renderer.presented_sequence = renderer.texture_sequence == sequence ? sequence : 0;
    renderer.presented_window_width = renderer.window_width;
    renderer.presented_window_height = renderer.window_height;
    renderer.presented_view = renderer.view;
}
