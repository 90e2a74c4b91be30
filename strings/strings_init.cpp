// Start-up of the strings subsystem: every store afresh, then empty_string and space_string.
#include "strings/private/stores.h"
#include "strings/private/test_hooks.h"

string_desc* empty_string = nullptr;
string_desc* space_string = nullptr;

// Also frees what an earlier call made, so tests can start from scratch.
void strings_init_with_capacities(const StoreCapacities& capacities) {
    descriptor_pool_init(capacities.descriptor_block_records, capacities.free_stack_entries);
    string_space_init(capacities.string_space_bytes, capacities.home_list_slots);
    cmem_area_init(capacities.cmem_top, capacities.home_list_slots);
    temp_list_init(capacities.temp_list_slots);
    program_storage_init(capacities.program_block_bytes);
    empty_string = string_new_cmem(0, false);
    space_string = string_new_cmem(1, false);
    space_string->chars[0] = ' ';
}

// Start-up runs it on the main thread after low_memory_clear, before the program thread starts.
void strings_init() { strings_init_with_capacities(StoreCapacities{}); }
