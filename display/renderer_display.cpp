// The display callback: takes the newest frame and draws the layers when something changed.
#include <GL/glew.h>
#include <GL/freeglut.h>

#include "display/frame_pool.h"
#include "display/fullscreen.h"
#include "display/private/gl_state.h"
#include "display/private/renderer_state.h"
#include "display/renderer.h"
#include "display/selection.h"
#include "host/control.h"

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

}  // namespace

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

namespace {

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
    // A selection over the picture is drawn with the whole frame.
    const bool selection = !selection_shown().empty();
    if (take.is_new && !exposed && !selection && draw_only_changed_part(frame)) {
        renderer.last_rendered_sequence = produced;
        return;
    }
    draw_layers(frame, take.is_new);
    if (selection) draw_selection_overlay();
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
