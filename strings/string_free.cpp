// The end of a string's life, and the release of a statement's temporaries.
#include <algorithm>

#include "strings/private/stores.h"

namespace {

// The conventional-memory characters come back only through compaction.
void leave_cmem_list(string_desc* s) {
    HomeList& list = cmem_area.list;
    list.slots[s->home_index] = kReleasedSlot;
    if (s->home_index == list.count - 1) --list.count;
}

// Freeing the newest strings gives their space back at once: the list tail is trimmed and
// `used` pulled back behind the last live string (plus its spare bytes).
void leave_string_space(string_desc* s) {
    StringSpace& space = string_space_store;
    HomeList& list = space.list;
    list.slots[s->home_index] = kReleasedSlot;
    while (list.count > 0 && list.slots[list.count - 1] == kReleasedSlot) --list.count;
    if (list.count == 0) {
        space.used = 0;
        return;
    }
    space.used =
        std::min(string_space_end_of(list.slots[list.count - 1]) + kSpareBytes, space.size);
}

}  // namespace

void string_free(string_desc* s) {
    if (!s) return;
    if (s->field_link) detach_field_link(s);
    if (s->temp_index != 0) unlist_temp(s);
    if (!s->is_fixed && !s->is_readonly) {
        if (s->in_cmem) {
            leave_cmem_list(s);
        } else {
            leave_string_space(s);
        }
    }
    return_descriptor(s);
}

// Frees what the statement left in the temporary list; `value` carries a condition through.
int32_t string_release_temps(int32_t mark, int32_t value) {
    if (mark < 1) mark = 1;
    while (temp_top > mark) {
        string_desc* s = temp_list.slots[--temp_top];
        if (s != kReleasedSlot) string_free(s);
    }
    return value;
}
