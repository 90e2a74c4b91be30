// The display callback: takes the newest frame and draws the layers when something changed.
#include <GL/glew.h>
#include <GL/freeglut.h>

#include <algorithm>
#include <cstring>

#include "display/frame_pool.h"
#include "display/fullscreen.h"
#include "display/private/gl_state.h"
#include "display/private/hardware_image.h"
#include "display/private/renderer_state.h"
#include "display/private/texture.h"
#include "display/renderer.h"
#include "host/control.h"
#include "platform/present_part.h"

namespace {
constexpr int32_t kBarPosition = 5;

struct LayerPositions {
    int32_t software, hardware, hardware2;
};

LayerPositions read_layer_positions() {
    return {layer_order[kSoftwareLayer].load(std::memory_order_relaxed),
            layer_order[kHardwareLayer].load(std::memory_order_relaxed),
            layer_order[kHardwareLayer2].load(std::memory_order_relaxed)};
}

void clear_window() {
    gl_target_window(renderer.window_width, renderer.window_height);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Positions 1 to 4 hold the layers in layer_order (the fourth layer draws nothing); the bars
// go over everything at position 5.
void draw_layers(const display_frame& frame, bool is_new) {
    const LayerPositions at = read_layer_positions();
    const uint64_t sequence = frame.sequence.load(std::memory_order_relaxed);
    bool first_hardware = true;
    clear_window();
    for (int32_t position = 1; position < kBarPosition; ++position) {
        if (at.software == position) draw_software_layer(frame, is_new, position > 1);
        for (const int32_t layer : {0, -1}) {
            if ((layer == 0 ? at.hardware : at.hardware2) != position) continue;
            if (first_hardware) run_old_commands(sequence);
            run_frame_commands(sequence, layer, first_hardware);
            first_hardware = false;
            batch_flush();
        }
    }
    if (renderer.view.bar_kind != 0) draw_bars(frame.width, frame.height);
}

void compute_renderer_view() {
    renderer.view = compute_view({renderer.shown_width, renderer.shown_height, renderer.window_width,
                                  renderer.window_height, fullscreen_mode.load(std::memory_order_relaxed),
                                  fullscreen_smooth, user_resize_mode.load(std::memory_order_relaxed)});
}

// An unchanged picture costs only this test: no drawing and no buffer swap. A window whose
// pixels the window system lost is drawn again from the texture it already has.
bool nothing_to_draw(bool new_frame, uint64_t produced, bool exposed) {
    const bool commands = produced != renderer.last_rendered_sequence && hardware_commands_waiting();
    return !new_frame && !commands && !exposed &&
           fullscreen_request.load(std::memory_order_relaxed) == -1 && !renderer.window_resized;
}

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

// The window pixels that show the changed frame pixels, with a pixel around them for the
// neighbours a smoothed view blends in; x, y, width, height.
PixelRect window_rect_of(PixelRect changed, int32_t frame_width, int32_t frame_height) {
    const View& view = renderer.view;
    const int32_t x1 = std::max(0, changed.x - 1);
    const int32_t y1 = std::max(0, changed.y - 1);
    const int32_t x2 = std::min(frame_width - 1, changed.x + changed.width);
    const int32_t y2 = std::min(frame_height - 1, changed.y + changed.height);
    const PixelSpan x = map_span(x1, x2, view.scale_x, view.x0);
    const PixelSpan y = map_span(y1, y2, view.scale_y, view.y0);
    const int32_t left = std::max(0, x.start - 1), top = std::max(0, y.start - 1);
    const int32_t right = std::min(renderer.window_width, x.start + x.length + 1);
    const int32_t bottom = std::min(renderer.window_height, y.start + y.length + 1);
    return {left, top, right - left, bottom - top};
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
// threads and the wait for its own put.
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

// Uploads, draws and shows the changed pixels only; false (nothing shown) when the texture
// cannot take a part, and the whole frame must be drawn.
bool draw_changed_part(const display_frame& frame) {
    hardware_img* image = find_hardware_img(renderer.software_screen_hardware_frame);
    if (!image || image->width != frame.width || image->height != frame.height ||
        !replace_texture_part(image, frame.pixels, frame.changed)) {
        return false;
    }
    const uint64_t sequence = frame.sequence.load(std::memory_order_relaxed);
    renderer.texture_sequence = renderer.presented_sequence = sequence;
    if (frame.changed.empty() || put_directly(frame)) return true;
    const PixelRect part = window_rect_of(frame.changed, frame.width, frame.height);
    if (part.empty()) return true;
    // Every layer is drawn as for a whole frame, but the scissor keeps the rasteriser, which
    // may be the CPU, to the part.
    glEnable(GL_SCISSOR_TEST);
    glScissor(part.x, renderer.window_height - part.y - part.height, part.width, part.height);
    draw_layers(frame, false);
    batch_flush();
    glDisable(GL_SCISSOR_TEST);
    present_window_part(part.x, part.y, part.width, part.height, renderer.window_height);
    return true;
}

void remember_presented(uint64_t sequence) {
    renderer.presented_sequence = renderer.texture_sequence == sequence ? sequence : 0;
    renderer.presented_window_width = renderer.window_width;
    renderer.presented_window_height = renderer.window_height;
    renderer.presented_view = renderer.view;
}

void draw_newest_frame() {
    const FrameTake take = take_frame(frame_pool, kFrameCount);
    if (take.index < 0) return;
    const display_frame& frame = frame_pool[take.index];
    const uint64_t produced = last_frame_sequence.load(std::memory_order_acquire);
    const bool exposed = window_exposed.exchange(false, std::memory_order_acq_rel);
    if (nothing_to_draw(take.is_new, produced, exposed) || frame.width < 1 || frame.height < 1 ||
        !frame.pixels) {
        return;
    }
    renderer.shown_width = frame.width;
    renderer.shown_height = frame.height;
    renderer.window_resized = false;
    if (fullscreen_mode.load(std::memory_order_relaxed) == 0 &&
        fullscreen_request.load(std::memory_order_relaxed) == -1) {
        apply_window_policy(frame);
    }
    apply_fullscreen_request();
    compute_renderer_view();
    if (take.is_new && !exposed && only_part_changed(frame) && draw_changed_part(frame)) {
        renderer.last_rendered_sequence = produced;
        return;
    }
    draw_layers(frame, take.is_new);
    renderer.last_rendered_sequence = produced;
    // A paused program keeps its picture frozen on the screen; a window that lost its pixels
    // needs them back even then.
    if (exposed || !program_paused.load(std::memory_order_relaxed)) {
        glutSwapBuffers();
        remember_presented(frame.sequence.load(std::memory_order_relaxed));
    } else {
        renderer.presented_sequence = 0;
    }
}
}  // namespace

bool renderer_has_work() {
    const uint64_t produced = last_frame_sequence.load(std::memory_order_acquire);
    return !nothing_to_draw(newer_frame_ready(frame_pool, kFrameCount), produced,
                            window_exposed.load(std::memory_order_acquire));
}

void renderer_display() {
    if (renderer.render_busy) return;
    renderer.render_busy = true;
    draw_newest_frame();
    renderer.render_busy = false;
}
