// The windowed size policy: snap back to the frame size or correct a new aspect to the frame's.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "display/private/window_policy.h"

namespace {
int32_t rounded(float value) { return std::max(1, static_cast<int32_t>(std::nearbyint(value))); }

// The dimension the user changed decides; the other follows the frame's aspect.
void corrected_size(const WindowPolicyInput& in, int32_t* width, int32_t* height) {
    const bool keep_height =
        in.window_width == in.previous_window_width ||
        (in.window_height != in.previous_window_height &&
         std::abs(in.window_height - in.previous_window_height) >=
             std::abs(in.window_width - in.previous_window_width));
    if (keep_height) {
        *width = rounded(in.frame_aspect * static_cast<float>(in.window_height));
        *height = in.window_height;
    } else {
        *width = in.window_width;
        *height = rounded(static_cast<float>(in.window_width) / in.frame_aspect);
    }
}
}  // namespace

WindowPolicyDecision decide_window_size(const WindowPolicyInput& in) {
    WindowPolicyDecision d;
    if (in.window_width <= 0 || in.window_height <= 0 || !(in.frame_aspect > 0.0f)) return d;
    const float window_aspect = static_cast<float>(in.window_width) / static_cast<float>(in.window_height);
    if (in.user_resize_mode == 0 || window_aspect == in.kept_window_aspect ||
        window_aspect == in.frame_aspect) {
        const bool differs = in.window_width != in.frame_width || in.window_height != in.frame_height;
        if (differs && (in.snap_window_to_frame || in.frame_size_changed)) {
            d = {true, in.frame_width, in.frame_height, false};
        }
        return d;
    }
    corrected_size(in, &d.width, &d.height);
    d.aspect_corrected = true;
    // A correction that lands on the present size needs no reshape, and none would arrive.
    d.reshape = d.width != in.window_width || d.height != in.window_height;
    return d;
}
