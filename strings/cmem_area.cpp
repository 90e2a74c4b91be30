// The conventional-memory string area inside low_memory, its compaction and 4-byte descriptors.
#include <cstring>

#include "errors/errors.h"
#include "host/low_memory.h"
#include "strings/private/stores.h"

CmemArea cmem_area{};

namespace {

void put_u16(uint8_t* at, uint32_t value) {
    at[0] = uint8_t(value);
    at[1] = uint8_t(value >> 8);
}

}  // namespace

// The top 8 bytes stay reserved and zero; low_memory itself is cleared by start-up.
void cmem_area_init(int32_t top, int32_t list_capacity) {
    CmemArea& area = cmem_area;
    area.start = low_memory + kCmemStringArea;
    area.cmem_used = kCmemFirstChar;
    area.cmem_top = top;
    area.compactions = 0;
    std::memset(area.start + kCmemInitialTop, 0, kCmemAreaBytes - kCmemInitialTop);
    home_list_init(area.list, list_capacity, 509);
}

// Little-endian length and character offset, as PEEK reads them.
void write_cmem_descriptor(string_desc* s) {
    if (!s->cmem_descriptor) return;
    put_u16(s->cmem_descriptor, uint32_t(s->len));
    put_u16(s->cmem_descriptor + 2, uint32_t(s->chars - cmem_area.start));
}

// The descriptors grow down towards the characters; gaps left by freed strings are closed
// before a shortage counts as one.
void allocate_cmem_descriptor(string_desc* s, int32_t error_number) {
    CmemArea& area = cmem_area;
    if (area.cmem_top - 4 < area.cmem_used) close_cmem_gaps();
    if (area.cmem_top - 4 < area.cmem_used) {
        runtime_error(error_number);
        return;
    }
    area.cmem_top -= 4;
    s->cmem_descriptor = area.start + area.cmem_top;
    s->cmem_descriptor_offset = uint16_t(area.cmem_top);
    write_cmem_descriptor(s);
}

// Slides every live string down against the one before it; the area never grows.
void close_cmem_gaps() {
    CmemArea& area = cmem_area;
    ++area.compactions;
    area.cmem_used = kCmemFirstChar;
    for (int32_t i = 0; i < area.list.count; ++i) {
        string_desc* s = area.list.slots[i];
        if (s == kReleasedSlot) continue;
        uint8_t* destination = area.start + area.cmem_used;
        if (s->chars != destination) {
            if (s->len > 0) std::memmove(destination, s->chars, size_t(s->len));
            s->chars = destination;
            write_cmem_descriptor(s);
        }
        area.cmem_used += s->len;
    }
}

void compact_cmem_area(int64_t request) {
    close_cmem_gaps();
    if (cmem_area.cmem_used + request > cmem_area.cmem_top) runtime_error(513);
}
