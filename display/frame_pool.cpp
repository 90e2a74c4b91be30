// The three display frames, their hand-over between producer and renderer, and their buffers.
#include "display/frame_pool.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "display/frame_control.h"
#include "display/private/frame_producer.h"

// Hands pictures from the producer to the renderer through a small set of reusable frames, with
// each frame's atomic state deciding who may touch it. The producer claims a frame, sizes its
// buffer, draws or copies a picture into it, then either finishes it or gives it back. Finishing
// also records which pixels changed against which earlier frame, and copy_picture follows those
// records to refresh an old buffer without copying all of it. The records and saved copies have no
// locking, so only one thread at a time may act as producer.
display_frame frame_pool[kFrameCount];
std::atomic<uint64_t> next_frame_sequence{1};
std::atomic<uint64_t> last_frame_sequence{0};
std::atomic<int32_t> frame_width{0};
std::atomic<int32_t> frame_height{0};

saved_bytes previous_text_cells;
saved_bytes previous_pixels;
uint32_t previous_palette[256];
int32_t previous_blink_phase = 0;
int32_t previous_cursor_phase = 0;
cell_position previous_cursor_cell{-1, -1};
uint32_t previous_cursor_look = 0;
bool previous_blink_enabled = true;

namespace {

// A claim races only with the renderer's own transitions, each of which it makes once per
// drawing, so a few rescans always settle.
constexpr int kClaimAttempts = 8;

// Keeps the state seen during the scan, because claim_frame passes it as the expected value of its
// compare and swap. An index of -1 means that no frame was free or ready.
struct Candidate {
    int index;
    int32_t state;
};

// The oldest ready frame, overruled by any free frame (the last free one in index order).
Candidate pick_claim_candidate() {
    Candidate pick{-1, 0};
    uint64_t oldest = std::numeric_limits<uint64_t>::max();
    for (int i = 0; i < kFrameCount; ++i) {
        const uint64_t sequence = frame_pool[i].sequence.load(std::memory_order_relaxed);
        if (frame_pool[i].state.load(std::memory_order_acquire) == kFrameReady &&
            sequence < oldest) {
            oldest = sequence;
            pick = {i, kFrameReady};
        }
    }
    // Free frames win because claiming a ready one throws away a finished picture that has not
    // been shown yet.
    for (int i = 0; i < kFrameCount; ++i) {
        if (frame_pool[i].state.load(std::memory_order_acquire) == kFrameFree)
            pick = {i, kFrameFree};
    }
    return pick;
}

// The change records of the frames finished last, oldest overwritten first. Producer only.
struct FinishedFrame {
    uint64_t sequence = 0, base_sequence = 0;
    PixelRect changed;
};
// Limits how far back a buffer can be brought up to date: the ninth finished frame overwrites the
// record of the first, and a chain that needs it then fails.
constexpr int kHistory = 8;
FinishedFrame finished_frames[kHistory];
int next_finished = 0;

const FinishedFrame* finished_record(uint64_t sequence) {
    for (const FinishedFrame& record : finished_frames) {
        // Unused records carry sequence 0, so a search for 0 must not match them.
        if (record.sequence == sequence && sequence != 0) return &record;
    }
    return nullptr;
}

PixelRect bounding(PixelRect a, PixelRect b) {
    // An empty rectangle sits at 0,0 by default and would stretch the result to the corner if it
    // were merged. For two filled ones, {2, 3, 4, 5} and {10, 1, 2, 2} give {2, 1, 10, 7}.
    if (a.empty()) return b;
    if (b.empty()) return a;
    const int32_t x = std::min(a.x, b.x), y = std::min(a.y, b.y);
    return {x, y, std::max(a.x + a.width, b.x + b.width) - x,
            std::max(a.y + a.height, b.y + b.height) - y};
}

// The pixels that differ between the pictures of frames from and to (from older), following
// each frame back to its base; false when the records do not reach from.
bool changes_between(uint64_t from, uint64_t to, PixelRect* changes) {
    *changes = {};
    // With frame 7 based on 6 and 6 based on 5, going from 5 to 7 merges the changes of 7 and 6.
    // Equal sequences give an empty rectangle and true.
    for (uint64_t at = to; at != from;) {
        const FinishedFrame* record = finished_record(at);
        // A base of 0 marks a wholly new picture, so nothing older can be related to it. Requiring
        // the base to be smaller than the frame makes each step go down, which guarantees that the
        // loop ends.
        if (!record || record->base_sequence == 0 || record->base_sequence >= at) return false;
        *changes = bounding(*changes, record->changed);
        at = record->base_sequence;
    }
    return true;
}

// Both pictures must have the same stride, since one offset serves for both; an empty rectangle
// from bounding copies nothing.
void copy_rows(uint32_t* to, const uint32_t* from, int32_t stride, PixelRect rect) {
    for (int32_t y = rect.y; y < rect.y + rect.height; ++y) {
        const size_t start = size_t(y) * stride + rect.x;
        std::memcpy(to + start, from + start, size_t(rect.width) * 4);
    }
}

void release_saved(saved_bytes& saved) {
    std::free(saved.bytes);
    saved = {};
}

}  // namespace

bool frame_transition(display_frame& frame, int32_t from, int32_t to) {
    return frame.state.compare_exchange_strong(from, to, std::memory_order_acq_rel,
                                               std::memory_order_acquire);
}

display_frame* claim_frame() {
    for (int attempt = 0; attempt < kClaimAttempts; ++attempt) {
        const Candidate pick = pick_claim_candidate();
        if (pick.index < 0) return nullptr;
        display_frame& frame = frame_pool[pick.index];
        // The renderer may have changed the state since the scan; the stale pick is dropped and
        // all frames are looked at again.
        if (!frame_transition(frame, pick.state, kFrameWriting)) continue;
        // Numbered only once the claim is won, so a lost race uses up no number. A frame that is
        // later given back does, which leaves gaps among the finished sequences.
        frame.sequence.store(next_frame_sequence.fetch_add(1, std::memory_order_relaxed),
                             std::memory_order_relaxed);
        // The frame counts as a wholly new picture until copy_picture gives it a base.
        // picture_sequence is left alone, as copy_picture needs it to know what the old pixels
        // show.
        frame.base_sequence = 0;
        frame.changed = {};
        return &frame;
    }
    return nullptr;
}

void finish_frame(display_frame& frame) {
    const uint64_t sequence = frame.sequence.load(std::memory_order_relaxed);
    frame.picture_sequence = sequence;
    finished_frames[next_finished] = {sequence, frame.base_sequence, frame.changed};
    next_finished = (next_finished + 1) % kHistory;
    force_full_frame.store(false, std::memory_order_relaxed);
    previous_frame_valid.store(true, std::memory_order_relaxed);
    // Everything the renderer reads must be written before this release store. The sequence is
    // announced after it, so a thread that acquires the new number also sees that the frame has
    // left the writing state.
    frame.state.store(kFrameReady, std::memory_order_release);
    last_frame_sequence.store(sequence, std::memory_order_release);
}

// Adds no change record and leaves picture_sequence as it is: pixels that were not touched can
// still be updated from their old picture, and copy_picture has already set it to 0 if it ran.
void give_back_frame(display_frame& frame) {
    if (frame.state.load(std::memory_order_relaxed) != kFrameWriting) return;
    last_frame_sequence.store(frame.sequence.load(std::memory_order_relaxed),
                              std::memory_order_release);
    frame.state.store(kFrameFree, std::memory_order_release);
}

const display_frame* newest_shown_frame() {
    const display_frame* newest = nullptr;
    for (const display_frame& frame : frame_pool) {
        const int32_t state = frame.state.load(std::memory_order_acquire);
        // A frame being written is skipped even though its sequence is the highest, so the
        // producer can look for the previous picture while it holds a claimed frame.
        if (state != kFrameReady && state != kFrameShowing) continue;
        if (!newest || frame.sequence.load(std::memory_order_relaxed) >
                           newest->sequence.load(std::memory_order_relaxed)) {
            newest = &frame;
        }
    }
    return newest;
}

// Both frames must already have the same width and height. If the buffer holds picture 4 and
// previous is 6, with 6 based on 5 and 5 on 4, only the rectangle around both changes is copied; a
// broken chain means copying everything.
void copy_picture(display_frame& frame, const display_frame& previous) {
    const uint64_t target = previous.sequence.load(std::memory_order_relaxed);
    PixelRect changes;
    if (frame.picture_sequence != 0 && changes_between(frame.picture_sequence, target, &changes)) {
        copy_rows(frame.pixels, previous.pixels, frame.width, changes);
    } else {
        std::memcpy(frame.pixels, previous.pixels, size_t(frame.width) * frame.height * 4);
    }
    // From here the pixels are neither picture until the frame is finished.
    frame.picture_sequence = 0;
    frame.base_sequence = target;
}

bool size_frame_buffer(display_frame& frame, int32_t width, int32_t height) {
    const int64_t bytes = int64_t{width} * height * 4;
    // The size is worked out in 64 bits and refused above the int32_t maximum, because capacity is
    // an int32_t.
    if (width <= 0 || height <= 0 || bytes > std::numeric_limits<int32_t>::max()) return false;
    if (bytes > frame.capacity) {
        std::free(frame.pixels);
        frame.pixels = static_cast<uint32_t*>(std::malloc(static_cast<size_t>(bytes)));
        // A capacity of 0 after a failed allocation makes the next call allocate again instead of
        // accepting the null buffer.
        frame.capacity = frame.pixels ? static_cast<int32_t>(bytes) : 0;
        frame.picture_sequence = 0;
        if (!frame.pixels) return false;
    }
    frame.width = width;
    frame.height = height;
    return true;
}

// Old contents are dropped, not carried over, and the new bytes are uninitialised. Size 0 just
// releases the buffer and counts as success; size is set only after the allocation worked.
bool resize_saved(saved_bytes& saved, size_t size) {
    release_saved(saved);
    if (size == 0) return true;
    saved.bytes = static_cast<uint8_t*>(std::malloc(size));
    if (!saved.bytes) return false;
    saved.size = size;
    return true;
}

void frame_pool_init() {
    for (display_frame& frame : frame_pool) {
        std::free(frame.pixels);
        frame.pixels = nullptr;
        frame.width = frame.height = frame.capacity = 0;
        frame.base_sequence = frame.picture_sequence = 0;
        frame.changed = {};
        frame.sequence.store(0, std::memory_order_relaxed);
        frame.state.store(kFrameFree, std::memory_order_release);
    }
    // Sequences start again at 1 below, so an old record left here could be mistaken for that of a
    // new frame with the same number.
    for (FinishedFrame& record : finished_frames) record = {};
    next_finished = 0;
    next_frame_sequence.store(1, std::memory_order_relaxed);
    last_frame_sequence.store(0, std::memory_order_relaxed);
    frame_width.store(0, std::memory_order_relaxed);
    frame_height.store(0, std::memory_order_relaxed);
    release_saved(previous_text_cells);
    release_saved(previous_pixels);
    for (uint32_t& colour : previous_palette) colour = 0;
    previous_blink_phase = previous_cursor_phase = 0;
    previous_cursor_cell = {-1, -1};
    previous_cursor_look = 0;
    previous_blink_enabled = true;
    previous_frame_valid.store(false, std::memory_order_relaxed);
    force_full_frame.store(false, std::memory_order_relaxed);
    blink_counter.store(0, std::memory_order_relaxed);
    page_dirty.store(false, std::memory_order_relaxed);
    auto_display.store(1, std::memory_order_relaxed);
    frame_produced.store(false, std::memory_order_relaxed);
    screen_hidden.store(false, std::memory_order_relaxed);
    screen_change_state.store(0, std::memory_order_relaxed);
}
