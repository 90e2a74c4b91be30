// The frame pool: three pixel snapshots of the visible page, made by the frame producer on the
// refresh thread (or the program thread while auto_display is 0) and shown by the renderer on
// the window thread. No mutex: each frame's state says which side may touch the frame.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

// Values of display_frame::state.
inline constexpr int32_t kFrameFree = 1;     // anyone may claim it
inline constexpr int32_t kFrameWriting = 2;  // the producer fills it
inline constexpr int32_t kFrameReady = 3;    // complete, not yet shown
inline constexpr int32_t kFrameShowing = 4;  // the renderer's current frame
inline constexpr int kFrameCount = 3;

// Pixels of a frame, right and bottom exclusive; empty when width or height is 0.
struct PixelRect {
    int32_t x = 0, y = 0, width = 0, height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
};

// One snapshot. The producer moves state free/ready -> writing -> ready/free; the renderer
// ready -> showing and showing/ready -> free. Change state with frame_transition (a compare and
// swap with release), and read it with acquire before touching pixels, width or height. Those
// three, capacity and the change record are written by the producer only while the state is
// writing.
struct display_frame {
    std::atomic<int32_t> state{kFrameFree};
    std::atomic<uint64_t> sequence{0};  // given when claimed; larger is newer
    uint32_t* pixels = nullptr;         // width x height colours 0xAARRGGBB, rows from the top
    int32_t width = 0, height = 0;      // size of the picture now in pixels
    int32_t capacity = 0;               // bytes allocated for pixels; only grows
    // The picture is the frame with sequence base_sequence plus the pixels in changed; a base
    // of 0 means the whole picture is new. Lets the renderer upload and show only what changed.
    uint64_t base_sequence = 0;
    PixelRect changed;
    // The frame whose picture the pixels hold, kept across claims so the producer can bring an
    // old picture up to date by copying only what changed since (0: none). Producer only.
    uint64_t picture_sequence = 0;
};

extern display_frame frame_pool[kFrameCount];
// Sequence of the next claimed frame. Producer only.
extern std::atomic<uint64_t> next_frame_sequence;
// Sequence of the frame the producer last finished or gave back. Written by the producer;
// read by the renderer, which compares it with the sequence it drew last.
extern std::atomic<uint64_t> last_frame_sequence;
// Pixel size of the display image as the producer last saw it. Written by the producer; read by
// the mouse intake on the window thread.
extern std::atomic<int32_t> frame_width;
extern std::atomic<int32_t> frame_height;

// Moves a frame from one state to another only if it is still in the first; false when the
// other side got there first. Release order, so the pixels written before are seen after it.
bool frame_transition(display_frame& frame, int32_t from, int32_t to);

// Turns display_image into a ready frame, or makes no frame when nothing visible changed; true
// when it finished a frame. Refresh thread (every second cycle while auto_display is non-zero),
// or the program thread through display_now and wait_for_frame while auto_display is 0.
bool produce_display_frame();
// The display statement: one frame now, and from then on frames only on request. Program thread.
void display_now();
// Returns once a producer call has ended after this call began. Program thread.
void wait_for_frame();

// Every frame free with sequence 0 and no buffer, the sequences, sizes, switches and saved
// copies back to their start values. Start-up, before the refresh thread runs (and tests).
void frame_pool_init();
