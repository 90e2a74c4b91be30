// Full-screen modes: the request other threads may post and the Alt+Enter stepping.
#pragma once

#include <atomic>
#include <cstdint>

// 0 windowed, 1 full screen stretched, 2 full screen with the frame's aspect kept.
// Written only by the display callback when it applies a request; read by any thread.
extern std::atomic<int32_t> fullscreen_mode;
// Mode asked for and not yet applied, -1 for none. Written by the key handler on the window
// thread and by other runtime threads (leaving full screen around a shell command); read and
// cleared by the display callback. A late value only delays the switch by one redisplay.
extern std::atomic<int32_t> fullscreen_request;
// Linear filtering in full screen. Window thread only (the key handler writes it).
extern bool fullscreen_smooth;

// One Alt+Enter step from a mode and smoothing: windowed, stretched, stretched smoothed,
// aspect kept, aspect kept smoothed, windowed again (smoothing still set), and so on.
struct FullscreenStep {
    int32_t mode;
    bool smooth;
};
FullscreenStep next_fullscreen_step(int32_t mode, bool smooth);

// Alt+Enter: steps from the pending request (or the current mode), posts the new request and
// asks the frame producer for a full frame. Window thread only (the key-down handler).
void step_fullscreen_mode();

// Back to windowed with no request and no smoothing. Start-up and tests.
void fullscreen_reset();
