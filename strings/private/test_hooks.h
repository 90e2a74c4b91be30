// Test seams of the strings subsystem: small starting capacities and failing store memory.
#pragma once

#include <cstddef>
#include <cstdint>

// Starting sizes of the stores; the defaults are the ones start-up uses.
struct StoreCapacities {
    int64_t string_space_bytes = 1048576;
    int32_t home_list_slots = 65535;  // both home lists
    int32_t temp_list_slots = 65535;
    int32_t descriptor_block_records = 65536;
    int32_t free_stack_entries = 65536;
    int32_t cmem_top = 65528;  // lower it to make the conventional-memory area small
    uint32_t program_block_bytes = 1048576;
};

// strings_init with other starting sizes, so that tests reach compaction and growth quickly.
void strings_init_with_capacities(const StoreCapacities& capacities);

// Store memory requests above this many bytes fail (0: no limit), to reach the out-of-memory
// errors. Not reset by strings_init.
void strings_set_allocation_limit_for_tests(size_t bytes);
