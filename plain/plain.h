// The plain front-end: the program's text as lines of UTF-8 on standard output (the
// transcript), keys from standard input through the key feed. For pipes, scripts, screen
// readers, braille displays and terminals without cursor addressing.
//
// Threads: plain_open on the main thread before the threads start; run_plain reads standard
// input on the main thread for good; plain_present on the refresh thread; the error dialog and
// the key-wait observer on the program thread.
#pragma once

#include <string>
#include <string_view>

// Standard output as the transcript's sink, the dialogs, the key-wait observer. Main thread.
void plain_open();
// Reads standard input into the key feed until it ends, then lets the program run out of keys:
// the program is then ended as Ctrl+Break ends it. Main thread; never returns.
[[noreturn]] void run_plain(int argc, char** argv);
// The frame step: answers a screen rebuild's pause and writes the gathered text. Refresh thread.
void plain_present();

// The answer a typed line gives: 1 Yes (Y, y or an empty line: Enter takes the default), 0 No
// (N, n), -1 neither (ask again).
int plain_answer_of(std::string_view typed);
