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
std::atomic<int32_t> page_readers{0};

// Sequentially consistent on both sides: the reader's count and the rebuild's state are each
// written before the other side's is read, so the two cannot both miss each other.
PageReadSection::PageReadSection() {
    page_readers.fetch_add(1, std::memory_order_seq_cst);
    open_ = screen_change_state.load(std::memory_order_seq_cst) == 0;
}

PageReadSection::~PageReadSection() { page_readers.fetch_sub(1, std::memory_order_release); }
