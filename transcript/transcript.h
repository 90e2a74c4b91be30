// The plain transcript: what the program shows on its visible text page, as lines of UTF-8.
//
// A scrolling program's transcript is its text, row by row, written as each line ends. When the
// program waits for a key, every row that changed since it was last written follows as a line
// (a program that draws with LOCATE and CLS shows its new rows there), then the row the cursor
// is on up to the cursor, without a line end: the prompt being answered. Nothing else: no
// colours, no escape sequences, blank rows only where the program printed them.
//
// Threads: the observers run on the program thread; transcript_flush on the refresh thread;
// transcript_finish on whichever thread ends the process. One lock keeps them apart.
#pragma once

#include <string_view>

struct screen_image;

// Where the transcript goes. A writer returns false once its output is gone; it is then
// dropped, and on_gone (may be null) runs once. Start-up, before the program thread starts.
using TranscriptWriter = bool (*)(std::string_view utf8);
void transcript_add_sink(TranscriptWriter writer, void (*on_gone)());
bool transcript_active();

// Hooks the transcript into the runtime: line ends and the program's key waits. Start-up.
void transcript_start();
// A line of the transcript's own, such as the error dialog's question: the rows owed first,
// then the text, with a line end unless partial. Program thread.
void transcript_write_line(std::string_view cp437, bool partial = false);
// The program waits for a key: the changed rows and the prompt. Program thread.
void transcript_key_wait();
// Writes what has been gathered but not yet written. Refresh thread, or any.
void transcript_flush();
// Everything owed, and a line end after an unfinished line. Any thread, at the process end; a
// lock held too long (an output that does not drain) costs only the last lines.
void transcript_finish();
// Back to no sinks and an empty page. Tests.
void transcript_reset_for_tests();
