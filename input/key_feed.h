// The key feed: text waiting to be typed, moved into the BIOS key buffer as the program takes
// keys, so that a script or a paste of any length arrives whole through a 15-key buffer.
//
// Who pumps: every read of key_queue on the program thread (take_queued_key, and so INKEY$,
// INPUT, END's prompt) first tops the buffer up from the feed; key_feed_push tops it up at
// once. Nothing else moves bytes, and no byte is dropped: one that does not fit waits.
//
// The bytes are code page 437 characters, Enter as 13. Each goes in as a plain key press and
// release of that character: the modifiers held at the moment, key traps, soft keys and the
// control keys (Break, Pause, Alt+Enter) do not act on fed text.
#pragma once

#include <cstddef>
#include <string_view>

// Appends text waiting to be typed. Any thread.
void key_feed_push(std::string_view cp437_bytes);
// True while some pushed byte has not yet reached key_queue. Any thread.
bool key_feed_pending();
// How many pushed bytes have not yet reached key_queue. Any thread.
size_t key_feed_size();
// Moves waiting bytes into key_queue while it has room, and wakes a key wait. Any thread.
void key_feed_pump();
// The same from the program thread's own reads, which need no wake-up.
void key_feed_pump_for_reader();
// Sleeps until fewer than `bytes` wait or timeout_ms pass: a reader of a large input holds
// back while the program catches up, so memory stays bounded. Any thread but the program's.
void key_feed_wait_below(size_t bytes, int timeout_ms);
// Empties the feed. Tests, and start-up.
void key_feed_reset();
