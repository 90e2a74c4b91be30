// The program's display settings: refresh rate, layer order, resizing and the resize queries.
#include "display/private/renderer_state.h"
#include "display/renderer.h"
#include "errors/errors.h"

namespace {
constexpr double kMaxRefreshRate = 200.0;
constexpr int32_t kIllegalFunctionCall = 5;

// Layer numbers of the display order (1 software, 2 hardware, 3 second hardware, 4 fourth)
// to their slots in layer_order.
constexpr int kLayerSlot[5] = {-1, kSoftwareLayer, kHardwareLayer, kHardwareLayer2, kFourthLayer};

bool valid_order(const int32_t layers[4]) {
    for (int i = 0; i < 4; ++i) {
        if (layers[i] < 0 || layers[i] > 4) return false;
        for (int j = i + 1; j < 4; ++j) {
            if (layers[i] != 0 && layers[i] == layers[j]) return false;
        }
    }
    return true;
}
}  // namespace

// Refresh-rate setting: kind 2 sets the redraw rate, kind 1 only checks its arguments.
void set_refresh_rate(double rate, int32_t kind) {
    if (pending_error) return;
    if ((kind != 1 && kind != 2) || (kind == 2 && !(rate >= 1.0))) {
        runtime_error(kIllegalFunctionCall);
        return;
    }
    // The redisplay timer takes the new rate at its next tick.
    if (kind == 2) {
        refresh_rate.store(rate < kMaxRefreshRate ? rate : kMaxRefreshRate,
                           std::memory_order_relaxed);
    }
}

double refresh_rate_now() { return refresh_rate.load(std::memory_order_relaxed); }

// Display order: the layers named in drawing order; every layer not named is not drawn.
void set_display_order(int32_t first, int32_t second, int32_t third, int32_t fourth) {
    if (pending_error) return;
    const int32_t layers[4] = {first, second, third, fourth};
    if (!valid_order(layers)) {
        runtime_error(kIllegalFunctionCall);
        return;
    }
    int32_t positions[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4; ++i) {
        if (layers[i] != 0) positions[kLayerSlot[layers[i]]] = i + 1;
    }
    for (int slot = 0; slot < 4; ++slot) layer_order[slot].store(positions[slot], std::memory_order_relaxed);
}

void set_display_order_preset(DisplayOrderPreset preset) {
    switch (preset) {
        case DisplayOrderPreset::FourthBehind: set_display_order(4, 1, 2, 3); break;
        case DisplayOrderPreset::FourthOnTop: set_display_order(1, 2, 4, 3); break;
        case DisplayOrderPreset::FourthOnly: set_display_order(4, 0, 0, 0); break;
    }
}

// Resize setting: switch 1 frees the window size, switch 2 snaps it back; the mode scales.
void set_resize(int32_t on_switch, int32_t mode) {
    if (on_switch == 1) snap_window_to_frame.store(false, std::memory_order_relaxed);
    if (on_switch == 2) snap_window_to_frame.store(true, std::memory_order_relaxed);
    user_resize_mode.store(mode, std::memory_order_relaxed);
}

int32_t resize_query() {
    if (snap_window_to_frame.load(std::memory_order_relaxed)) return 0;
    return resize_event.exchange(0, std::memory_order_acq_rel) == -1 ? -1 : 0;
}

int32_t resize_width() { return resize_event_width.load(std::memory_order_relaxed); }
int32_t resize_height() { return resize_event_height.load(std::memory_order_relaxed); }
