// Generic list: numbered elements with stable addresses (hardware images, drawing commands, mouse queues).
#pragma once

#include <cstdint>

// Elements are numbered from 1 and never move in memory. Storage grows by blocks, each twice
// the size of the one before; a removed number is reused before a new one is appended.
//
// Threads: a list made with locks may be added to and removed from on any thread (adding and
// the free stack each take their own mutex); lookups take no lock and are safe on any thread.
// A list made without locks belongs to one thread for adding and removing.
struct generic_list;

// A new empty list for elements of element_size bytes (aligned to 8). nullptr when
// element_size is not positive or memory is short.
generic_list* list_new(int32_t element_size, bool with_locks);

// Adds a zeroed element: the most recently removed number first, else count + 1. Returns the
// number, or 0 after the "list_add: failed to allocate new buffer" alert when storage cannot grow.
int32_t list_add(generic_list* list);

// Removes an element: -1 when it was removed, 0 when the number was not in use.
int32_t list_remove(generic_list* list, int32_t number);

// The element with that number; nullptr outside 1 to count or when the number is not in use.
void* list_get(const generic_list* list, int32_t number);

// The highest number ever handed out (removed numbers included).
int32_t list_count(const generic_list* list);

// Releases the list and all its elements. Process-wide lists live until exit; tests free theirs.
void list_free(generic_list* list);

// Typed lookup for callers that know the element type.
template <typename T>
T* list_element(const generic_list* list, int32_t number) {
    return static_cast<T*>(list_get(list, number));
}
