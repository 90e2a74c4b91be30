// The temporary list: every temporary string of the running statements, addressed by slot.
#include <cstdlib>

#include "strings/private/stores.h"

TempList temp_list{};
int32_t temp_top = 1;

namespace {

bool reserve(int32_t capacity) {
    string_desc** grown = grow_slots(temp_list.slots, capacity, size_t(capacity) + 1, 511);
    if (!grown) return false;
    temp_list.slots = grown;
    temp_list.capacity = capacity;
    return true;
}

}  // namespace

void temp_list_init(int32_t capacity) {
    std::free(temp_list.slots);
    temp_list = TempList{};
    temp_top = 1;
    if (reserve(capacity)) temp_list.slots[0] = nullptr;
}

// Never squeezed: the strings hold their slot numbers in temp_index.
bool grow_temp_list() { return reserve(doubled_capacity(temp_list.capacity)); }
