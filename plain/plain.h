// The plain front-end: the program's text as lines of UTF-8 on standard output (the
// transcript), keys from standard input through the key feed. For pipes, scripts, screen
// readers, braille displays and terminals without cursor addressing.
//
// Threads: plain_open on the main thread before the threads start; run_plain reads standard
// input on the main thread for good; plain_present on the refresh thread; the error dialog and
// the key-wait observer on the program thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Standard output as the transcript's sink, the dialogs, the key-wait observer. Main thread.
void plain_open();
// Reads standard input into the key feed until it ends, then lets the program run out of keys:
// the program is then ended as Ctrl+Break ends it. Main thread; never returns.
[[noreturn]] void run_plain(int argc, char** argv);
// The frame step: answers a screen rebuild's pause and writes the gathered text. Refresh thread.
void plain_present();

// Standard input's bytes as keys: UTF-8 to code page 437, each line end (LF, CR or CR LF) as
// Enter (13), DEL as Backspace (8). A character without a code page 437 form, a byte that is not
// UTF-8, NUL and BEL (which would pause the program) give no key.
class PlainInputDecoder {
  public:
    // Appends the keys of the bytes; returns how many characters were refused.
    size_t feed(std::string_view bytes, std::string& keys);
    // The input ended: an unfinished character is refused.
    size_t finish();

  private:
    uint32_t code_point_ = 0;
    uint32_t smallest_ = 0;  // the least code point the sequence's length may carry
    int continuations_ = 0;  // bytes still owed by the sequence under way
    bool after_cr_ = false;
};

// The error dialog's question as a line: "Error N in line L: message. Continue (Y/N)?".
std::string plain_error_question(int number, unsigned line, const char* message);
// The answer a typed line gives: 1 Yes (Y, y or an empty line: Enter takes the default), 0 No
// (N, n), -1 neither (ask again).
int plain_answer_of(std::string_view typed);
