// The string stores and lists, shared by the files of the strings subsystem only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "strings/strings.h"

// Marks a released slot of a home list or of the temporary list (slot 0 of the temporary
// list holds null, so a walk down the list always stops at 1).
inline string_desc* const kReleasedSlot = reinterpret_cast<string_desc*>(~uintptr_t{0});

// Left free behind every new string of the string space: room for a variable to grow in place,
// and for the terminating NUL a formatting routine writes after the characters.
inline constexpr int32_t kSpareBytes = 32;

// The conventional-memory string area: one 64 KiB segment of low_memory; characters go up from
// offset 256, 4-byte descriptors down from the top, whose last 8 bytes stay reserved.
inline constexpr int32_t kCmemAreaBytes = 65536;
inline constexpr int32_t kCmemFirstChar = 256;
inline constexpr int32_t kCmemInitialTop = kCmemAreaBytes - 8;

// Pointers to the strings of one store in ascending address order. Released slots hold
// kReleasedSlot until the list is squeezed; the storage holds capacity + 1 entries.
struct HomeList {
    string_desc** slots;
    int32_t count;
    int32_t capacity;
    int32_t full_error;  // the critical error raised when the list cannot grow
};

struct StringSpace {
    uint8_t* start;
    int64_t size;         // bytes
    int64_t used;         // bytes handed out from start
    HomeList list;        // the string-space list
    int32_t compactions;  // how often it was compacted, for diagnostics
};

struct CmemArea {
    uint8_t* start;     // low_memory + kCmemStringArea
    int32_t cmem_used;  // characters end here (offset within the area)
    int32_t cmem_top;   // 4-byte descriptors start here
    HomeList list;      // the conventional-memory list
    int32_t compactions;
};

struct TempList {
    string_desc** slots;  // slots[temp_index]; the fill mark is temp_top
    int32_t capacity;
};

struct DescriptorBlock {
    DescriptorBlock* previous;  // the records follow this header
};

struct DescriptorPool {
    DescriptorBlock* block;  // the block records are carved from
    string_desc* records;
    int32_t block_used;
    int32_t block_records;
    int32_t blocks;
    string_desc** free_stack;  // released descriptors, reused last released first
    int32_t free_count;
    int32_t free_capacity;
};

extern StringSpace string_space_store;
extern CmemArea cmem_area;
extern TempList temp_list;
extern DescriptorPool descriptor_pool;

// Store memory: malloc-style, null on failure (including the test limit below).
void* store_alloc(size_t bytes);
void* store_alloc_zeroed(size_t bytes);
void* store_realloc(void* memory, size_t bytes);
// A slot array resized to `entries` pointers for a new capacity; null, after critical error
// `error`, when that fails or the capacity is 0 (a doubling that left the 32-bit range).
string_desc** grow_slots(string_desc** slots, int32_t capacity, size_t entries, int32_t error);

// Each creates its store afresh, freeing what an earlier call made.
void descriptor_pool_init(int32_t block_records, int32_t free_capacity);
void string_space_init(int64_t size, int32_t list_capacity);
void cmem_area_init(int32_t top, int32_t list_capacity);
void temp_list_init(int32_t capacity);
void program_storage_init(uint32_t first_block_bytes);
void home_list_init(HomeList& list, int32_t capacity, int32_t full_error);

// Slow paths of the inline operations below; false after a critical error.
string_desc* take_descriptor_from_new_block();
bool grow_free_stack();
bool home_list_make_room(HomeList& list);
bool grow_temp_list();

// Compaction with a request of n bytes; may move every live string's characters.
void compact_string_space(int64_t request);
void compact_cmem_area(int64_t request);
void close_cmem_gaps();  // the conventional-memory compaction without the fit test

// The 4-byte descriptor inside the segment: allocation (critical error on failure) and update.
void allocate_cmem_descriptor(string_desc* s, int32_t error_number);
void write_cmem_descriptor(string_desc* s);

// FIELD links, through the handlers of the file subsystem (a link without handlers is dropped).
void detach_field_link(string_desc* s);
void store_field_link(string_desc* s);

// The next capacity of a list that doubles: 0 when it would leave the 32-bit range.
inline int32_t doubled_capacity(int32_t capacity) {
    if (capacity < 1) return 1;
    return capacity >= INT32_MAX / 2 ? 0 : capacity * 2;
}

// A cleared descriptor: the free stack first, then the current block.
inline string_desc* take_descriptor() {
    DescriptorPool& pool = descriptor_pool;
    if (pool.free_count > 0) {
        string_desc* s = pool.free_stack[--pool.free_count];
        *s = string_desc{};
        return s;
    }
    if (pool.block_used < pool.block_records) return &pool.records[pool.block_used++];
    return take_descriptor_from_new_block();
}

inline void return_descriptor(string_desc* s) {
    DescriptorPool& pool = descriptor_pool;
    if (pool.free_count == pool.free_capacity && !grow_free_stack()) return;
    pool.free_stack[pool.free_count++] = s;
}

inline void home_list_append(HomeList& list, string_desc* s) {
    if (list.count > list.capacity && !home_list_make_room(list)) return;
    s->home_index = list.count;
    list.slots[list.count++] = s;
}

inline HomeList& home_list_of(const string_desc* s) {
    return s->in_cmem ? cmem_area.list : string_space_store.list;
}

inline void register_temp(string_desc* s) {
    if (temp_top > temp_list.capacity && !grow_temp_list()) return;
    temp_list.slots[temp_top] = s;
    s->temp_index = temp_top++;
    s->is_temp = 1;
}

// Takes the list slot of s out of the temporary list and lowers temp_top past released slots
// (slot 0 holds null, so the walk stops at 1).
inline void unlist_temp(string_desc* s) {
    string_desc** slots = temp_list.slots;
    slots[s->temp_index] = kReleasedSlot;
    s->temp_index = 0;
    while (slots[temp_top - 1] == kReleasedSlot) --temp_top;
}

// Offset of the end of a string's characters from the start of its store.
inline int64_t string_space_end_of(const string_desc* s) {
    return (s->chars - string_space_store.start) + s->len;
}
