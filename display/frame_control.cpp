// The switches and flags shared between the frame producer and the rest of the runtime.
#include "display/frame_control.h"

std::atomic<int32_t> auto_display{1};
std::atomic<int32_t> screen_change_state{0};
std::atomic<bool> previous_frame_valid{false};
std::atomic<bool> force_full_frame{false};
std::atomic<uint32_t> blink_counter{0};
std::atomic<bool> frame_produced{false};
std::atomic<bool> screen_hidden{false};
std::atomic<bool> page_dirty{false};
std::atomic<bool> transcript_page_changed{false};
