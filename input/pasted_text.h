// Pasted text as the keys that type it.
#pragma once

#include <string>
#include <string_view>

// UTF-8 text as code page 437 key characters, as the terminal types its text: each line end
// (CR LF, CR or LF) is one Enter (13), DEL is Backspace (8), NUL and BEL (which would hold the
// program up) type nothing, other ASCII types itself; a character beyond ASCII becomes its byte
// in the code page's upper half, and one without (or a broken UTF-8 sequence) types nothing.
std::string keys_of_pasted_text(std::string_view utf8);
