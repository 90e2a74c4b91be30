// Assignment of a string expression to a variable: take over a temporary, otherwise copy.
#include <cstring>

#include "strings/private/stores.h"

namespace {

void copy_bytes(uint8_t* to, const uint8_t* from, int32_t n) {
    if (n > 0 && to != from) std::memmove(to, from, size_t(n));
}

// The store a destination lives in, seen as a start, a fill mark and a limit (offsets).
struct Store {
    uint8_t* start;
    int64_t fill;
    int64_t limit;
};

Store store_of(bool in_cmem) {
    if (in_cmem) return {cmem_area.start, cmem_area.cmem_used, cmem_area.cmem_top};
    StringSpace& space = string_space_store;
    return {space.start, space.used, space.size};
}

void set_fill(bool in_cmem, int64_t fill) {
    if (in_cmem) {
        cmem_area.cmem_used = int32_t(fill);
    } else {
        string_space_store.used = fill;
    }
}

void compact_store(bool in_cmem, int64_t request) {
    if (in_cmem) {
        compact_cmem_area(request);
    } else {
        compact_string_space(request);
    }
}

// Fixed-length: the length never changes; a short source is padded with spaces.
void assign_fixed(string_desc* d, const string_desc* s) {
    int32_t n = s->len < d->len ? s->len : d->len;
    copy_bytes(d->chars, s->chars, n);
    if (d->len > n) std::memset(d->chars + n, ' ', size_t(d->len - n));
}

bool can_take_over(const string_desc* d, const string_desc* s) {
    return s->is_temp && !s->is_fixed && !s->is_readonly && s->in_cmem == d->in_cmem;
}

// The destination steps into the temporary's home slot and characters; no byte is copied.
void take_over(string_desc* d, string_desc* s) {
    HomeList& list = home_list_of(d);
    list.slots[d->home_index] = kReleasedSlot;
    list.slots[s->home_index] = d;
    d->home_index = s->home_index;
    unlist_temp(s);
    d->chars = s->chars;
    d->len = s->len;
    return_descriptor(s);
}

// A new place at the fill mark of the destination's store; compaction may move the source,
// so its characters are read only afterwards.
void relocate(string_desc* d, const string_desc* s) {
    bool in_cmem = d->in_cmem;
    HomeList& list = home_list_of(d);
    list.slots[d->home_index] = kReleasedSlot;
    Store store = store_of(in_cmem);
    if (store.fill + s->len > store.limit) compact_store(in_cmem, s->len);
    home_list_append(list, d);
    store = store_of(in_cmem);
    d->chars = store.start + store.fill;
    d->len = s->len;
    set_fill(in_cmem, store.fill + s->len);
    copy_bytes(d->chars, s->chars, s->len);
}

// The first live slot after `index`, or -1.
int32_t next_live_slot(const HomeList& list, int32_t index) {
    for (int32_t i = index + 1; i < list.count; ++i) {
        if (list.slots[i] != kReleasedSlot) return i;
    }
    return -1;
}

// A longer source: grow in place while the next live string (or the store's end) allows it.
void assign_longer(string_desc* d, const string_desc* s) {
    bool in_cmem = d->in_cmem;
    HomeList& list = home_list_of(d);
    Store store = store_of(in_cmem);
    int64_t new_end = (d->chars - store.start) + int64_t(s->len);
    int32_t next = next_live_slot(list, d->home_index);
    if (next >= 0) {
        if (new_end > list.slots[next]->chars - store.start) return relocate(d, s);
        copy_bytes(d->chars, s->chars, s->len);
        d->len = s->len;
        return;
    }
    list.count = d->home_index + 1;
    if (new_end > store.limit) return relocate(d, s);
    copy_bytes(d->chars, s->chars, s->len);
    d->len = s->len;
    set_fill(in_cmem, new_end);
}

}  // namespace

string_desc* string_assign(string_desc* destination, string_desc* source) {
    // a$ = a$ changes nothing; a temporary assigned to itself must not be freed.
    if (destination == source) return destination;
    if (destination->is_fixed) {
        assign_fixed(destination, source);
    } else if (can_take_over(destination, source)) {
        take_over(destination, source);
        write_cmem_descriptor(destination);
        return destination;
    } else if (source->len <= destination->len) {
        copy_bytes(destination->chars, source->chars, source->len);
        destination->len = source->len;
    } else {
        assign_longer(destination, source);
    }
    if (source->is_temp) string_free(source);
    write_cmem_descriptor(destination);
    return destination;
}
