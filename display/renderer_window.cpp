// Window size and full-screen changes that the display callback applies before drawing.
#include <GL/glew.h>
#include <GL/freeglut.h>

#include "display/frame_pool.h"
#include "display/fullscreen.h"
#include "display/private/renderer_state.h"
#include "display/private/window_policy.h"
#include "platform/platform.h"

namespace {
// False once the reshape arrived, or when the toolkit has not answered within the limit.
bool reshape_still_pending() {
    if (!renderer.reshape_pending) return false;
    // Past the limit the flag is dropped as if the reshape had come, so a toolkit that never
    // answers cannot hold back full-screen requests for ever.
    if (clock_ms() - renderer.reshape_requested_ms < kReshapeWaitLimitMs) return true;
    renderer.reshape_pending = false;
    return false;
}
}  // namespace

void apply_window_policy(const display_frame& frame) {
    // Must be worked out before the last frame size is overwritten below, or no change would ever
    // be seen.
    const bool frame_size_changed =
        frame.width != renderer.last_frame_width || frame.height != renderer.last_frame_height;
    renderer.frame_aspect = static_cast<float>(frame.width) / static_cast<float>(frame.height);
    renderer.last_frame_width = frame.width;
    renderer.last_frame_height = frame.height;
    const WindowPolicyDecision d = decide_window_size(
        {renderer.window_width, renderer.window_height, renderer.previous_window_width,
         renderer.previous_window_height, frame.width, frame.height, frame_size_changed,
         renderer.frame_aspect, renderer.kept_window_aspect,
         snap_window_to_frame.load(std::memory_order_relaxed), user_resize_mode.load(std::memory_order_relaxed)});
    // The aspect kept is that of the rounded size, not the frame's, so the corrected window is
    // recognised next time. With a 1.6 frame and a width dragged to 801, the height becomes 501
    // and the aspect about 1.599, which would otherwise be corrected again.
    if (d.aspect_corrected) renderer.kept_window_aspect = static_cast<float>(d.width) / static_cast<float>(d.height);
    if (!d.reshape) return;
    const SizeRequest request{frame.width, frame.height, renderer.window_width,
                              renderer.window_height};
    // One request is made per pair of frame and window size. If the window stays as it was, asking
    // again at each drawing would achieve nothing.
    if (request == renderer.last_size_request) return;
    renderer.last_size_request = request;
    request_window_size(d.width, d.height);
}

void apply_fullscreen_request() {
    // -1 stands for no request. While a reshape is pending the request stays posted, and a later
    // call takes it.
    if (fullscreen_request.load(std::memory_order_relaxed) == -1 || reshape_still_pending()) return;
    // Taken and cleared in one step, so a request another thread posts meanwhile is not lost.
    const int32_t request = fullscreen_request.exchange(-1, std::memory_order_relaxed);
    const int32_t mode = fullscreen_mode.load(std::memory_order_relaxed);
    if (request == 0) {
        if (mode != 0) request_window_size(renderer.shown_width, renderer.shown_height);
        fullscreen_mode.store(0, std::memory_order_relaxed);
    } else if (request == 1 || request == 2) {
        // Going between modes 1 and 2 only changes the stored mode, as the window is already full
        // screen.
        if (mode == 0) glutFullScreen();
        fullscreen_mode.store(request, std::memory_order_relaxed);
    }
}
