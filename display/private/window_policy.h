// The windowed size policy: snap the window back to the frame, or correct it to the frame's aspect.
#pragma once

#include <cstdint>

struct WindowPolicyInput {
    int32_t window_width, window_height;
    int32_t previous_window_width, previous_window_height;
    int32_t frame_width, frame_height;
    bool frame_size_changed;   // the frame differs from the one drawn before
    float frame_aspect;        // frame width / height
    float kept_window_aspect;  // aspect the window was last corrected to
    bool snap_window_to_frame;
    int32_t user_resize_mode;
};

struct WindowPolicyDecision {
    bool reshape = false;            // ask the toolkit for width x height
    int32_t width = 0, height = 0;
    bool aspect_corrected = false;   // kept_window_aspect becomes width / height
};

WindowPolicyDecision decide_window_size(const WindowPolicyInput& in);
