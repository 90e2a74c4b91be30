// UTF-8 text to the code page 437 keys it types.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Text as keys, as standard input or a paste brings it: UTF-8 to code page 437, each line end
// (LF, CR or CR LF) as Enter (13), DEL as Backspace (8). A character without a code page 437
// form, a byte that is not UTF-8, NUL and BEL (which would pause the program) give no key.
// Any thread; one decoder per stream.
class Utf8KeyDecoder {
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
