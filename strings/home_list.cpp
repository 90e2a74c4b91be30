// Home lists: the string-space list and the conventional-memory list, squeezed or doubled.
#include <cstdlib>

#include "strings/private/stores.h"

namespace {

// Drops the released slots, keeping the order, and renumbers the strings that moved.
void squeeze(HomeList& list) {
    int32_t kept = 0;
    for (int32_t i = 0; i < list.count; ++i) {
        string_desc* s = list.slots[i];
        if (s == kReleasedSlot) continue;
        s->home_index = kept;
        list.slots[kept++] = s;
    }
    list.count = kept;
}

bool reserve(HomeList& list, int32_t capacity) {
    string_desc** grown = grow_slots(list.slots, capacity, size_t(capacity) + 1, list.full_error);
    if (!grown) return false;
    list.slots = grown;
    list.capacity = capacity;
    return true;
}

}  // namespace

void home_list_init(HomeList& list, int32_t capacity, int32_t full_error) {
    std::free(list.slots);
    list = HomeList{nullptr, 0, 0, full_error};
    reserve(list, capacity);
}

// Called when the count is above the capacity: squeezing alone is enough while the live
// strings fill less than half of it.
bool home_list_make_room(HomeList& list) {
    squeeze(list);
    if (2 * int64_t(list.count) < list.capacity) return true;
    return reserve(list, doubled_capacity(list.capacity));
}
