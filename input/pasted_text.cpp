// Pasted text as the keys that type it: the same decoding as standard input's and the
// terminal's pastes, for one whole text.
#include "input/pasted_text.h"

#include "input/utf8_key_decoder.h"

std::string keys_of_pasted_text(std::string_view utf8) {
    Utf8KeyDecoder decoder;
    std::string keys;
    decoder.feed(utf8, keys);
    decoder.finish();
    return keys;
}
