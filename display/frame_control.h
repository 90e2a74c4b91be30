// Switches and flags shared between the frame producer and the rest of the runtime.
#pragma once

#include <atomic>
#include <cstdint>

#include "host/control.h"

// 1: the refresh thread produces frames; 0: only explicit requests; -1: one more, then 0.
// Written by the program thread (INPUT, END, display statements) and by the producer (-1 -> 0).
extern std::atomic<int32_t> auto_display;
// Pause handshake with screen rebuilds, written by the program thread only: 1 a rebuild waits
// for the page readers to leave, 2 the rebuild runs, 0 pages may be read.
extern std::atomic<int32_t> screen_change_state;

// The rule that keeps a rebuild from freeing or moving what another thread reads: every reader
// of pages that does not run on the program thread (the frame producer, the refresh thread's
// blink check, the terminal's page reader) reads only inside a PageReadSection. Opening one
// counts the reader in and then looks at screen_change_state; a rebuild sets the state and
// then waits until no reader is counted. Whichever comes first, the other sees it: a reader
// that finds a rebuild under way reads nothing (open() is false), and a rebuild starts only
// once every section opened before it has closed. Readers never wait; a rebuild waits at most
// for one frame's reading.
class PageReadSection {
  public:
    PageReadSection();
    ~PageReadSection();
    PageReadSection(const PageReadSection&) = delete;
    PageReadSection& operator=(const PageReadSection&) = delete;
    bool open() const { return open_; }

  private:
    bool open_;
};
// Open sections; incremented and decremented by the readers, read by a rebuild.
extern std::atomic<int32_t> page_readers;
// Set by the producer after a finished frame; cleared by screen, page and font changes so the
// next frame is drawn in full.
extern std::atomic<bool> previous_frame_valid;
// Set by full-screen changes; cleared by the producer after every finished frame.
extern std::atomic<bool> force_full_frame;
// Incremented by the refresh thread after each display step; bit 3 is the blink phase.
extern std::atomic<uint32_t> blink_counter;
// Set at the end of every producer call; cleared by wait_for_frame.
extern std::atomic<bool> frame_produced;
// Written by the screen-hide statement; read by the producer.
extern std::atomic<bool> screen_hidden;
// Whether a blink flip changes the shown page: a visible text cursor or a blinking character.
bool visible_page_blinks();

// Set by every writer of what a page shows (mostly the program thread); cleared by the refresh
// thread just before it produces a frame.
extern std::atomic<bool> page_dirty;

// Set with page_dirty by every writer; cleared by the transcript when it looks at the page.
extern std::atomic<bool> transcript_page_changed;

// Tells the refresh thread that the screen may have changed. Cheap enough for every write: a
// relaxed load while a frame is already owed, and one wake-up on the clean-to-dirty edge.
inline void note_page_changed() {
    transcript_page_changed.store(true, std::memory_order_relaxed);
    if (page_dirty.load(std::memory_order_relaxed)) return;
    if (!page_dirty.exchange(true, std::memory_order_acq_rel)) refresh_wake.notify();
}

// Notes a page change when the writing function returns, after its last write: a note before
// the write could let the refresh thread draw the page just before the change.
struct PageChangeNote {
    PageChangeNote() = default;
    PageChangeNote(const PageChangeNote&) = delete;
    PageChangeNote& operator=(const PageChangeNote&) = delete;
    ~PageChangeNote() { note_page_changed(); }
};
