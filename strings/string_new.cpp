// New strings with their own characters: in the string space and in the conventional-memory area.
#include "strings/private/stores.h"

string_desc* string_new(int32_t length, bool temporary) {
    if (length < 0) length = 0;
    StringSpace& space = string_space_store;
    int64_t needed = int64_t(length) + kSpareBytes;
    if (space.used + needed > space.size) compact_string_space(needed);
    string_desc* s = take_descriptor();
    s->len = length;
    s->chars = space.start + space.used;
    space.used += needed;
    home_list_append(space.list, s);
    if (temporary) register_temp(s);
    return s;
}

// No spare bytes here: the area is small and never grows.
string_desc* string_new_cmem(int32_t length, bool temporary) {
    if (length < 0) length = 0;
    CmemArea& area = cmem_area;
    if (area.cmem_used + int64_t(length) > area.cmem_top) compact_cmem_area(length);
    string_desc* s = take_descriptor();
    s->len = length;
    s->chars = area.start + area.cmem_used;
    area.cmem_used += length;
    s->in_cmem = 1;
    home_list_append(area.list, s);
    if (temporary) {
        register_temp(s);
    } else {
        allocate_cmem_descriptor(s, 514);
    }
    return s;
}
