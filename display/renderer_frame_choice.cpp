// The display callback's frame choice: the showing frame, or the newest ready one when newer.
#include "display/frame_pool.h"
#include "display/private/renderer_state.h"

namespace {
struct Newest {
    int32_t index = -1;
    uint64_t sequence = 0;
};

Newest newest_in_state(const display_frame* pool, int32_t count, int32_t state) {
    Newest newest;
    for (int32_t i = 0; i < count; ++i) {
        if (pool[i].state.load(std::memory_order_acquire) != state) continue;
        const uint64_t sequence = pool[i].sequence.load(std::memory_order_relaxed);
        if (newest.index < 0 || sequence > newest.sequence) newest = {i, sequence};
    }
    return newest;
}

// The newest showing and newest ready frames, and whether the ready one should replace the
// showing one (it is newer, or nothing is showing).
struct Choice {
    Newest showing, ready;
    bool newer;
};

Choice choose(const display_frame* pool, int32_t count) {
    const Newest showing = newest_in_state(pool, count, kFrameShowing);
    const Newest ready = newest_in_state(pool, count, kFrameReady);
    return {showing, ready,
            ready.index >= 0 && (showing.index < 0 || ready.sequence > showing.sequence)};
}

// Frames older than the one now showing go back to the producer. A frame the producer has
// reclaimed meanwhile fails its transition and stays with the producer.
void free_older_frames(display_frame* pool, int32_t count, int32_t chosen, uint64_t sequence) {
    for (int32_t i = 0; i < count; ++i) {
        if (i == chosen || pool[i].sequence.load(std::memory_order_relaxed) >= sequence) continue;
        const int32_t state = pool[i].state.load(std::memory_order_acquire);
        if (state == kFrameReady || state == kFrameShowing) frame_transition(pool[i], state, kFrameFree);
    }
}
}  // namespace

FrameTake take_frame(display_frame* pool, int32_t count) {
    const Choice choice = choose(pool, count);
    // The producer may claim the oldest ready frame at any moment; if it took this one, the
    // frame on show stays.
    if (!choice.newer || !frame_transition(pool[choice.ready.index], kFrameReady, kFrameShowing)) {
        return {choice.showing.index, false};
    }
    free_older_frames(pool, count, choice.ready.index, choice.ready.sequence);
    return {choice.ready.index, true};
}

bool newer_frame_ready(const display_frame* pool, int32_t count) {
    return choose(pool, count).newer;
}
