// Every exhausted store ends the process with its own "Out of memory" box.
#include "host/low_memory.h"
#include "strings_fixture.h"

namespace {

struct Case {
    const char* caption;
    // Fields not named in a row keep their defaults, so the small store is the one to run out
    // first.
    StoreCapacities capacities;
    size_t allocation_limit;  // store memory requests above this fail; 0: no limit
    void (*exhaust)();
};

void many_strings() {
    for (int i = 0; i < 64; ++i) string_new(1, false);
}
void many_cmem_strings() {
    for (int i = 0; i < 64; ++i) string_new_cmem(1, false);
}
void many_temporaries() {
    for (int i = 0; i < 64; ++i) string_from_text("t");
}
void many_frees() {
    for (int i = 0; i < 64; ++i) string_new(1, false);
    // Takes the last listed string each time, relying on the count dropping as that string is
    // freed.
    for (int i = 0; i < 64; ++i)
        string_free(string_space_store.list.slots[string_space_store.list.count - 1]);
}
// Same calls as many_temporaries(); the row's capacities and limit decide whether the descriptor
// blocks or the temporary list fails first.
void many_descriptors() {
    for (int i = 0; i < 64; ++i) string_from_text("d");
}
void huge_string() { string_new(1 << 20, false); }
// 70000 is more than a 16-bit offset can reach, so this fails even with the default capacities and
// no limit.
void cmem_too_full() { string_new_cmem(70000, true); }
// With the top at 300 the shared strings' descriptors leave 292: 33 characters fit, 4 more don't.
void cmem_descriptor() { string_new_cmem(33, false); }
void fixed_descriptor() {
    // Made as a temporary so that it fills the area without running into error 14 first; the fixed
    // string inside the area then finds no room for its descriptor.
    string_new_cmem(33, true);
    string_from_fixed(low_memory + kCmemStringArea + 100, 4, false);
}
void big_program_block() { program_alloc(4096); }

}  // namespace

TEST(StringsOutOfMemory, EachStoreRaisesItsCriticalError) {
    const Case cases[] = {
        {"Critical Error #4", {.program_block_bytes = 64}, 1024, big_program_block},
        {"Critical Error #8", {.free_stack_entries = 2}, 32, many_frees},
        {"Critical Error #8", {.descriptor_block_records = 2}, 64, many_descriptors},
        {"Critical Error #9", {.home_list_slots = 2}, 128, many_cmem_strings},
        {"Critical Error #10", {.home_list_slots = 2}, 128, many_strings},
        {"Critical Error #11", {.temp_list_slots = 2}, 128, many_temporaries},
        {"Critical Error #12", {.string_space_bytes = 256}, 4096, huge_string},
        {"Critical Error #13", {}, 0, cmem_too_full},
        {"Critical Error #14", {.cmem_top = 300}, 0, cmem_descriptor},
        {"Critical Error #15", {.cmem_top = 300}, 0, fixed_descriptor},
    };
    for (const Case& c : cases) {
        // EXPECT_EXIT runs the block in a child process, so the exhausted stores and the limit do
        // not reach the next row. The limit is set after reset_strings() so that the initial
        // stores can still be allocated. The brackets are escaped because the expected message is
        // a regular expression.
        EXPECT_EXIT(
            {
                reset_strings(c.capacities);
                strings_set_allocation_limit_for_tests(c.allocation_limit);
                c.exhaust();
            },
            ::testing::ExitedWithCode(0), std::string("\\[") + c.caption + "\\] Out of memory")
            << c.caption;
    }
}
