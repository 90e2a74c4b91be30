// Full-screen request state and the Alt+Enter stepping through the five views.
#include "display/fullscreen.h"

#include "display/frame_control.h"

std::atomic<int32_t> fullscreen_mode{0};
std::atomic<int32_t> fullscreen_request{-1};
bool fullscreen_smooth = false;

namespace {
bool is_mode(int32_t mode) { return mode >= 0 && mode <= 2; }
}  // namespace

FullscreenStep next_fullscreen_step(int32_t mode, bool smooth) {
    if (mode == 2 && smooth) return {0, true};
    if (!smooth && mode != 0) return {mode, true};
    return {mode + 1, false};
}

void step_fullscreen_mode() {
    const PageChangeNote page_change;
    const int32_t mode = fullscreen_mode.load(std::memory_order_relaxed);
    const int32_t request = fullscreen_request.load(std::memory_order_relaxed);
    const FullscreenStep step = next_fullscreen_step(is_mode(request) ? request : mode, fullscreen_smooth);
    fullscreen_smooth = step.smooth;
    if (step.mode != mode) {
        fullscreen_request.store(step.mode, std::memory_order_relaxed);
    } else if (request != -1) {
        // Stepping back to the current mode withdraws a request that was not applied yet.
        fullscreen_request.store(-1, std::memory_order_relaxed);
    }
    force_full_frame.store(true, std::memory_order_relaxed);
}

void fullscreen_reset() {
    fullscreen_mode.store(0, std::memory_order_relaxed);
    fullscreen_request.store(-1, std::memory_order_relaxed);
    fullscreen_smooth = false;
}
