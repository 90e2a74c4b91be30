// The mouse queue's storage: slots published whole by the window thread, read without a lock.
#pragma once

#include <atomic>
#include <cstdint>

#include "display/mouse.h"

// One queue slot. The message is packed into two words, and the stamp says which message the
// words hold: 2 x its number (1 for the first appended) once complete, odd while the writer is
// changing them. A reader that reads the same even stamp before and after the words has a whole
// message; any other stamp means the writer was there, or has since lapped the slot.
struct mouse_slot {
    std::atomic<uint64_t> stamp;     // written by the window thread only
    std::atomic<uint64_t> position;  // x, y, frame_x, frame_y (16 bits each, low first)
    std::atomic<uint64_t> detail;    // buttons (low 32 bits), move_x, move_y
};

// The queue: one element of the list of mouse queues.
struct mouse_queue {
    mouse_slot* messages;              // kMouseQueueSlots slots, zeroed; never freed
    int32_t last_index;                // kMouseQueueLastIndex
    std::atomic<int32_t> oldest;       // written by the window thread only; the kept messages
    std::atomic<int32_t> newest;       //   follow oldest up to and including newest
    std::atomic<uint64_t> appended;    // written by the window thread only: messages so far
};

// The process's mouse queue (nullptr before mouse_init).
mouse_queue* the_mouse_queue();
// Makes the queue on the first call; later calls (tests) empty it. While no intake runs.
void mouse_queue_reset();

// Appends a message whose buttons are the newest message's with the change applied. Window
// thread only (the single writer).
void append_mouse_message(mouse_message message, ButtonChange change);
// The newest message as the writer left it. Window thread only.
mouse_message newest_mouse_message();

// Packing of a message into a slot's two words.
uint64_t pack_position(const mouse_message& message);
uint64_t pack_detail(const mouse_message& message);
mouse_message unpack_message(uint64_t position, uint64_t detail);

// Reads message number (1 = the first appended; 0 = the zeroed start message) into *out. False
// when the slot no longer holds it (the writer has lapped it) or does not hold it yet. Any thread.
bool read_mouse_slot(const mouse_queue& queue, uint64_t number, mouse_message* out);

// The program thread's read position: the number of the current message and a copy of it.
struct MouseReader {
    uint64_t number = 0;
    mouse_message current{};
};
// Steps the reader to its next message; false when the queue holds no newer one.
bool mouse_reader_step(const mouse_queue& queue, MouseReader* reader);
// The program's reader back at the start message. mouse_init.
void mouse_reader_reset();
