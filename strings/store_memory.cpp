// Heap memory of the string stores, with the test limit that makes requests fail.
#include <cstdlib>

#include "errors/errors.h"
#include "strings/private/stores.h"
#include "strings/private/test_hooks.h"

namespace {
size_t allocation_limit = 0;  // program thread only, like the stores

bool refused(size_t bytes) { return allocation_limit != 0 && bytes > allocation_limit; }
}  // namespace

void strings_set_allocation_limit_for_tests(size_t bytes) { allocation_limit = bytes; }

void* store_alloc(size_t bytes) { return refused(bytes) ? nullptr : std::malloc(bytes); }

void* store_alloc_zeroed(size_t bytes) { return refused(bytes) ? nullptr : std::calloc(1, bytes); }

void* store_realloc(void* memory, size_t bytes) {
    return refused(bytes) ? nullptr : std::realloc(memory, bytes);
}

string_desc** grow_slots(string_desc** slots, int32_t capacity, size_t entries, int32_t error) {
    void* grown = capacity == 0 ? nullptr : store_realloc(slots, entries * sizeof(string_desc*));
    if (!grown) runtime_error(error);
    return static_cast<string_desc**>(grown);
}
