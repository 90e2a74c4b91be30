// Pasted text as the keys that type it.
#pragma once

#include <string>
#include <string_view>

// UTF-8 text as code page 437 key characters: each line end (CR LF, CR or LF) is one Enter
// (13), a tab stays 9, other control characters go; a character beyond ASCII becomes its code
// page byte, or "?" when the code page has none (as does a broken UTF-8 sequence).
std::string keys_of_pasted_text(std::string_view utf8);
