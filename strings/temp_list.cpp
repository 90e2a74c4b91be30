// The temporary list: every temporary string of the running statements, addressed by slot.
#include <cstdlib>

#include "errors/errors.h"
#include "strings/private/stores.h"

TempList temp_list{};
int32_t temp_top = 1;

namespace {

bool reserve(int32_t capacity) {
    void* grown = capacity == 0 ? nullptr
                                : store_realloc(temp_list.slots,
                                                (size_t(capacity) + 1) * sizeof(string_desc*));
    if (!grown) {
        runtime_error(511);
        return false;
    }
    temp_list.slots = static_cast<string_desc**>(grown);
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
