// Whether TERM names a terminal that can address its cursor, from the terminfo database.
// term.h defines names such as `buttons` and `lines` as macros: nothing else is included after.
#include <cstring>

#include "platform/text_streams.h"

// clang-format off
#include <curses.h>
#include <term.h>
// clang-format on

bool terminal_type_addresses_cursor(const char* term) {
    if (!term || !*term || std::strcmp(term, "dumb") == 0) return false;
    int status = 0;
    TERMINAL* saved = cur_term;
    if (setupterm(term, -1, &status) != OK || status != 1) {
        set_curterm(saved);
        return false;
    }
    const char* address = tigetstr(const_cast<char*>("cup"));
    const bool addresses = address && address != reinterpret_cast<char*>(-1);
    del_curterm(set_curterm(saved));
    return addresses;
}
