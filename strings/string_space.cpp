// The string space: one growable byte area handed out by a bump, and its compaction.
#include <cstdlib>
#include <cstring>

#include "errors/errors.h"
#include "strings/private/stores.h"

StringSpace string_space_store{};

namespace {

// Moves each live string down to the end of the one before it, unless the gap is 32 bytes or
// less (small holes are not worth the copy); `used` ends at the last live string.
void close_gaps() {
    StringSpace& space = string_space_store;
    uint8_t* destination = space.start;
    for (int32_t i = 0; i < space.list.count; ++i) {
        string_desc* s = space.list.slots[i];
        if (s == kReleasedSlot) continue;
        if (s->chars - destination > kSpareBytes) {
            if (s->len > 0) std::memmove(destination, s->chars, size_t(s->len));
            s->chars = destination;
        }
        destination = s->chars + s->len;
        space.used = destination - space.start;
    }
}

// Grows the space to request + twice its size and moves every live string with it.
void grow(int64_t request) {
    StringSpace& space = string_space_store;
    int64_t size = request + 2 * space.size;
    uintptr_t old_start = reinterpret_cast<uintptr_t>(space.start);
    void* grown = store_realloc(space.start, size_t(size));
    if (!grown) {
        runtime_error(512);
        return;
    }
    space.start = static_cast<uint8_t*>(grown);
    space.size = size;
    for (int32_t i = 0; i < space.list.count; ++i) {
        string_desc* s = space.list.slots[i];
        if (s == kReleasedSlot) continue;
        s->chars = space.start + (reinterpret_cast<uintptr_t>(s->chars) - old_start);
    }
}

}  // namespace

void string_space_init(int64_t size, int32_t list_capacity) {
    StringSpace& space = string_space_store;
    std::free(space.start);
    space.start = static_cast<uint8_t*>(store_alloc(size_t(size)));
    space.size = space.start ? size : 0;
    space.used = 0;
    space.compactions = 0;
    if (!space.start) runtime_error(512);
    home_list_init(space.list, list_capacity, 510);
}

// Afterwards at least `request` bytes are free past `used`.
void compact_string_space(int64_t request) {
    StringSpace& space = string_space_store;
    ++space.compactions;
    close_gaps();
    if (request + 2 * space.used + kSpareBytes < space.size) return;
    grow(request);
}
